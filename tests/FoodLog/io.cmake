# The food log's input/output pieces: the line reader, the streamed request and the photo preparation.
platewise_add_test(tst_ndjson_line_reader
    SOURCES tst_ndjson_line_reader.cpp
    LIBS PlatewiseFoodLog
    LABEL unit)

platewise_add_test(tst_meal_stream_request
    SOURCES tst_meal_stream_request.cpp
    LIBS PlatewiseFoodLog PlatewiseFakes PlatewisePeers Qt6::Network
    LABEL peer)

platewise_add_test(tst_meal_photo
    SOURCES tst_meal_photo.cpp
    LIBS PlatewiseFoodLog Qt6::Gui
    LABEL unit)
