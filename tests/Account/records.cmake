# Colour, number and display-name helpers; strict JSON reading; user and weight-history records.
platewise_add_test(tst_formatting SOURCES tst_formatting.cpp LIBS PlatewiseAccount LABEL unit)
platewise_add_test(tst_strict_json SOURCES tst_strict_json.cpp LIBS PlatewiseAccount LABEL unit)
platewise_add_test(tst_user_records SOURCES tst_user_records.cpp LIBS PlatewiseAccount LABEL unit)
# Switches the local time zone at run time (Berlin, Sao Paulo, Kolkata, Apia) to check day starts.
platewise_add_test(tst_weight_records SOURCES tst_weight_records.cpp LIBS PlatewiseAccount LABEL unit)
