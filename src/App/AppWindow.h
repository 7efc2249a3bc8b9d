#pragma once

#include <QString>

class QGuiApplication;
class QQmlApplicationEngine;
struct AppServices;

// Sets up the QML engine and shows the app's one window with its root view.
namespace AppWindow {

inline constexpr int kWidth = 390;
inline constexpr int kHeight = 844;

// Application-wide look: the light Basic style. Call before the engine is created.
void configureAppearance();

// Loads the root QML into engine; false when it could not be created.
bool load(QQmlApplicationEngine& engine, AppServices& services);

QString rootUrl();

} // namespace AppWindow
