# The login state and the user-profile view model, against the fake backend and the platform fakes.
set(ACCOUNT_VIEWMODEL_TEST_LIBS PlatewiseAccount PlatewiseFakes PlatewisePeers QCoro6::Core)

platewise_add_test(tst_user_info_fetch SOURCES tst_user_info_fetch.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS} LABEL peer)
platewise_add_test(tst_onboarding_upload SOURCES tst_onboarding_upload.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS}
    LABEL peer)
platewise_add_test(tst_user_settings SOURCES tst_user_settings.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS} LABEL peer)
platewise_add_test(tst_meal_reminders SOURCES tst_meal_reminders.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS} LABEL peer)
# Ahead of UTC on purpose: dates on the wire are UTC, the list is kept in local days.
platewise_add_test(tst_weight_entries SOURCES tst_weight_entries.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS} LABEL peer
    ENVIRONMENT TZ=Asia/Tokyo)
platewise_add_test(tst_unit_conversion SOURCES tst_unit_conversion.cpp LIBS ${ACCOUNT_VIEWMODEL_TEST_LIBS} LABEL peer)
