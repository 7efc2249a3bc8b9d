#pragma once

class ApiSession;
class Clock;
class CloudStorage;
class Console;
class Haptics;
class KeyValueStore;
class MealStreamClient;
class ProductAnalyticsClient;
class WidgetCenter;

// The services the food log talks to, handed to FoodLogsViewModel and by it to each of its parts, which keep what
// they use.
struct FoodLogServices
{
    ApiSession& api;           // the day fetch, the edits and deletions, the saved-meal calls
    MealStreamClient& streams; // the streamed logging requests
    CloudStorage& storage;     // meal photos
    KeyValueStore* appGroup;   // the widgets' store ("user_uuid" for the error event); may be null
    Console& console;
    Clock& clock;
    Haptics& haptics;
    WidgetCenter& widgets;
    ProductAnalyticsClient& analytics;
};
