# The food-log records and FoodLogsViewModel, against the fake backend's meal routes and the platform fakes.
set(FOODLOG_VIEWMODEL_TEST_LIBS PlatewiseFoodLog PlatewiseFakes PlatewisePeers QCoro6::Core)

platewise_add_test(tst_food_log_records SOURCES tst_food_log_records.cpp LIBS PlatewiseFoodLog LABEL unit)
# Helsinki: a zone ahead of UTC with daylight saving, so a local gap lies on the way of every date rule.
platewise_add_test(tst_food_log_dates SOURCES tst_food_log_dates.cpp LIBS PlatewiseFoodLog LABEL unit
    ENVIRONMENT TZ=Europe/Helsinki)
platewise_add_test(tst_food_log_day_fetch SOURCES tst_food_log_day_fetch.cpp LIBS ${FOODLOG_VIEWMODEL_TEST_LIBS}
    LABEL peer ENVIRONMENT TZ=Europe/Helsinki)
platewise_add_test(tst_food_log_streaming SOURCES tst_food_log_streaming.cpp LIBS ${FOODLOG_VIEWMODEL_TEST_LIBS}
    LABEL peer)
platewise_add_test(tst_food_log_photos SOURCES tst_food_log_photos.cpp LIBS ${FOODLOG_VIEWMODEL_TEST_LIBS} LABEL peer)
platewise_add_test(tst_food_log_edits SOURCES tst_food_log_edits.cpp LIBS ${FOODLOG_VIEWMODEL_TEST_LIBS} LABEL peer)
platewise_add_test(tst_saved_meals SOURCES tst_saved_meals.cpp LIBS ${FOODLOG_VIEWMODEL_TEST_LIBS} LABEL peer)
platewise_add_test(tst_fake_meal_routes SOURCES tst_fake_meal_routes.cpp LIBS PlatewisePeers Qt6::Core LABEL unit)
