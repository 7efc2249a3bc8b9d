#pragma once

// The onboarding's real QML over a router with fakes, in a phone-sized window, and the ways a test finds and
// touches what it shows.

#include "CapturingConsole.h"
#include "EngineClock.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryKeyValueStore.h"
#include "OnboardingRouter.h"
#include "RecordingHaptics.h"
#include "Screenshots.h"
#include "WaitCeiling.h"
#include "WheelDrag.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

// The onboarding's real QML over a router with fakes, in a phone-sized window. Saves what it shows as PNG files
// when PLATEWISE_SCREENSHOT_DIR names a folder.
struct Screen
{
    // The video introduction finds its clips and music through `media`; by default it finds none, and so plays
    // nothing.
    explicit Screen(BundledMedia::Finder media = [](const QString&, const QString&) { return std::optional<QUrl>(); })
    {
        router = std::make_unique<OnboardingRouter>(OnboardingRouter::Services{
            store, clock, haptics, console, {}, {}, &notifications, {}, &lifecycle, std::move(media)});
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        EngineClock::attach(*view.engine(), clock);
        QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list) {
                warnings.append(error.toString());
            }
        });
        view.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(390, 844);
        view.setColor(Qt::white);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Platewise/Onboarding/Flow/OnboardingFlowView.qml")));
        view.show();
    }

    // Saves a picture of the window when pictures are kept (PLATEWISE_SCREENSHOT_DIR), after letting the QML
    // animations, which run on the wall clock, play for `settleMs` so that the picture shows the moment it is named
    // for. Only the picture depends on that pause, and without pictures there is none: a check of where an animation
    // ends waits for that value itself.
    bool shoot(const QString& name, int settleMs = 400)
    {
        if (screenshotPath(name).isEmpty()) {
            return true;
        }
        QTest::qWait(settleMs);
        const QImage image = view.grabWindow();
        if (image.isNull()) {
            return false;
        }
        return saveScreenshot(image, name);
    }

    // On the current page, or else in the window's popups (sheets).
    QQuickItem* findText(const QString& text) const
    {
        if (QQuickItem* item = findText(currentPage(), text)) {
            return item;
        }
        QQuickItem* top = view.contentItem();
        while (top->parentItem()) {
            top = top->parentItem();
        }
        return findText(top, text);
    }

    static QQuickItem* findText(QQuickItem* item, const QString& text)
    {
        if (item->isVisible() && item->property("text").toString() == text) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findText(child, text)) {
                return found;
            }
        }
        return nullptr;
    }

    // Clicks the middle of the item that shows `text`.
    bool click(const QString& text)
    {
        QQuickItem* item = findText(text);
        if (!item) {
            return false;
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
        return true;
    }

    // The page on screen (during a cross-fade, the incoming one).
    QQuickItem* currentPage() const
    {
        auto* page = view.rootObject()->property("currentPage").value<QQuickItem*>();
        return page ? page : view.contentItem();
    }

    // The item of that name on the current page, or anywhere in the window's popups.
    QQuickItem* find(const QString& name) const
    {
        if (QQuickItem* item = findNamed(currentPage(), name)) {
            return item;
        }
        QQuickItem* top = view.contentItem();
        while (top->parentItem()) {
            top = top->parentItem();
        }
        return findNamed(top, name);
    }

    // The first item of that name in `item`'s tree; a hidden one counts only when `shownOnly` is false.
    static QQuickItem* findNamed(QQuickItem* item, const QString& name, bool shownOnly = true)
    {
        if (shownOnly && !item->isVisible()) {
            return nullptr;
        }
        if (item->objectName() == name) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findNamed(child, name, shownOnly)) {
                return found;
            }
        }
        return nullptr;
    }

    // Taps the middle of the named item.
    bool tap(const QString& name)
    {
        QQuickItem* item = find(name);
        if (!item) {
            qWarning("nothing named %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
        return true;
    }

    // Drags from the middle of the named item by (dx, dy) in small steps, as a finger does.
    bool drag(const QString& name, QPoint by, int steps = 12)
    {
        QQuickItem* item = find(name);
        if (!item) {
            qWarning("nothing named %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        const QPoint from = item->mapToScene(item->boundingRect().center()).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&view, from + by * i / steps, 16);
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + by, 16);
        return true;
    }

    // Drags the named horizontal ruler by `units` ticks (positive: towards higher values, the finger moving left) as a
    // person does: slowly, past the drag threshold and the rest of the way, held still before letting go so that
    // nothing flicks, and again from where it came to rest until it rests on the value that many ticks on. False
    // when it never gets there.
    bool slideRuler(const QString& name, int units)
    {
        QQuickItem* ruler = find(name);
        if (!ruler) {
            qWarning("no ruler %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        const int target = ruler->property("value").toInt() + units;
        const qreal pitch = ruler->property("style").value<QObject*>()->property("pitch").toReal();
        // The ruler only starts to follow the finger once it has gone the drag threshold.
        const int threshold = QGuiApplication::styleHints()->startDragDistance();
        for (int drags = 0; drags < 4; ++drags) {
            const int left = target - ruler->property("value").toInt();
            if (left == 0) {
                return true;
            }
            const QPoint by(qRound(-left * pitch) + (left > 0 ? -threshold : threshold), 0);
            const QPoint from = ruler->mapToScene(ruler->boundingRect().center()).toPoint();
            QTest::mousePress(&view, Qt::LeftButton, {}, from);
            const int steps = std::abs(by.x());
            for (int i = 1; i <= steps; ++i) {
                QTest::mouseMove(&view, from + by * i / steps, 5);
            }
            for (int i = 0; i < 5; ++i) {
                QTest::mouseMove(&view, from + by, 20);
            }
            QTest::mouseRelease(&view, Qt::LeftButton, {}, from + by, 20);
            // The value is the one under the centre once the ruler stops moving; the glide to the nearest tick
            // after it does not change it.
            QQuickItem* flick = findAny(ruler, QStringLiteral("rulerFlickable"));
            if (!QTest::qWaitFor([flick] { return !flick->property("moving").toBool(); }, WaitCeiling::kMs)) {
                return false;
            }
        }
        if (ruler->property("value").toInt() == target) {
            return true;
        }
        qWarning("the ruler %s rests at %d, not %d", qPrintable(name), ruler->property("value").toInt(), target);
        return false;
    }

    // Turns the named wheel to the row showing `text`, as a flick that comes to rest there would.
    bool turn(const QString& name, const QString& text)
    {
        QQuickItem* wheel = find(name);
        if (!wheel) {
            qWarning("no wheel %s on screen %d", qPrintable(name), router->currentScreen());
            return false;
        }
        const int rows = wheel->property("count").toInt();
        for (int row = 0; row < rows; ++row) {
            QVariant result;
            QMetaObject::invokeMethod(wheel, "textAt", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, row));
            if (result.toString() == text) {
                QMetaObject::invokeMethod(wheel, "turnTo", Q_ARG(QVariant, row));
                return wheel->property("currentIndex").toInt() == row;
            }
        }
        qWarning("wheel %s has no row %s", qPrintable(name), qPrintable(text));
        return false;
    }

    // Waits until only the page of `page` is on screen (the previous one has faded out).
    bool settleOn(OnboardingPages::Page page)
    {
        return QTest::qWaitFor([&] { return router->page() == page && view.rootObject()->childItems().size() == 1; },
                               WaitCeiling::kMs);
    }

    // Waits until only one page is on screen.
    bool settle()
    {
        return QTest::qWaitFor([&] { return view.rootObject()->childItems().size() == 1; }, WaitCeiling::kMs);
    }

    // Shows screen `index` over the answers `record`, as a page comes on screen in the flow, and waits until it is
    // the only page shown. Index 1 shows the gender question: the video introduction counts as finished. The
    // intro, which reads no answers, is the one the flow opened on.
    bool show(int index, const UserOnboarding& record = {})
    {
        router->setRecord(record);
        // The flow opens on the intro.
        if (index != router->currentScreen()) {
            router->setCurrentScreen(index);
        }
        if (index == 1 && !router->carouselFinished()) {
            router->finishCarousel(router->visit());
        }
        return settle();
    }

    // Waits until the window is on screen, then shows screen `index` over `record` as show() does: a page of its own
    // in a fresh window over the fixture.
    bool open(int index, const UserOnboarding& record = {})
    {
        return QTest::qWaitForWindowExposed(&view) && show(index, record);
    }

    // The window's top item: the pages and the popups (sheets) above them.
    QQuickItem* windowRoot() const
    {
        QQuickItem* top = view.contentItem();
        while (top->parentItem()) {
            top = top->parentItem();
        }
        return top;
    }

    // Whether a person can see `item` at all: visible and not faded out.
    static bool seen(const QQuickItem* item)
    {
        if (!item->isVisible()) {
            return false;
        }
        qreal opacity = 1;
        for (const QQuickItem* up = item; up; up = up->parentItem()) {
            opacity *= up->opacity();
        }
        return opacity > 0.01;
    }

    // Whether the named item is shown, all of it inside the window.
    bool whollyShown(const QString& name) const
    {
        const QQuickItem* item = find(name);
        return item && QRectF(0, 0, view.width(), view.height())
                           .contains(item->mapRectToScene(item->boundingRect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // Whether all of `item` lies outside the window (a page of a pager beside the one shown) or outside an ancestor
    // that clips its children (the rows of a wheel).
    static bool outOfSight(const QQuickItem* item)
    {
        const QRectF area = item->mapRectToScene(item->boundingRect());
        if (item->window() && !QRectF(QPointF(0, 0), item->window()->size()).intersects(area)) {
            return true;
        }
        for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (up->clip() && !up->mapRectToScene(up->boundingRect()).intersects(area)) {
                return true;
            }
        }
        return false;
    }

    // Every text the window shows, top to bottom of the item tree: the page's and its open sheets', labels and fields.
    QStringList shownTexts() const
    {
        QStringList texts;
        eachShownText([&texts](QQuickItem* text) { texts.append(text->property("text").toString()); });
        return texts;
    }

    // The shown texts that a person cannot read whole: elided, or reaching past the window's sides or bottom.
    QStringList cutTexts() const
    {
        QStringList cut;
        eachShownText([this, &cut](QQuickItem* text) {
            const qreal contentWidth = text->property("contentWidth").toReal();
            const int alignment = text->property("effectiveHorizontalAlignment").toInt();
            qreal left = 0;
            if (alignment == Qt::AlignHCenter) {
                left = (text->width() - contentWidth) / 2;
            } else if (alignment == Qt::AlignRight) {
                left = text->width() - contentWidth;
            }
            const QRectF painted =
                text->mapRectToScene(QRectF(left, 0, contentWidth, text->property("contentHeight").toReal()));
            const bool outside =
                painted.left() < -0.5 || painted.right() > view.width() + 0.5 || painted.bottom() > view.height() + 0.5;
            if (text->property("truncated").toBool() || outside) {
                cut.append(text->property("text").toString());
            }
        });
        return cut;
    }

    template <typename Visit> void eachShownText(Visit visit) const { eachShownText(windowRoot(), visit); }

    template <typename Visit> static void eachShownText(QQuickItem* item, Visit& visit)
    {
        if (!seen(item)) {
            return;
        }
        const bool holdsText = item->inherits("QQuickText") || item->inherits("QQuickTextInput");
        if (holdsText && !item->property("text").toString().isEmpty() && !outOfSight(item)) {
            visit(item);
        }
        for (QQuickItem* child : item->childItems()) {
            eachShownText(child, visit);
        }
    }

    // The item at `path` ("card1", or "card1/label" for the item named label inside it): a shown one first, else a
    // hidden one (whose `visible` then reads false). Null when there is none.
    QQuickItem* itemAt(const QString& path) const
    {
        const QStringList names = path.split(u'/');
        QQuickItem* item = find(names.first());
        if (!item) {
            item = findAny(windowRoot(), names.first());
        }
        for (qsizetype i = 1; item && i < names.size(); ++i) {
            QQuickItem* inside = findNamed(item, names[i]);
            item = inside ? inside : findAny(item, names[i]);
        }
        return item;
    }

    static QQuickItem* findAny(QQuickItem* item, const QString& name) { return findNamed(item, name, false); }

    // A fact about the item at `path`: "first", "last" and "current" read a wheel's rows, anything else is the
    // property of that name. Invalid when there is no such item.
    QVariant probe(const QString& path, const QString& what) const
    {
        QQuickItem* item = itemAt(path);
        if (!item) {
            return {};
        }
        const QHash<QString, int> rows{{QStringLiteral("first"), 0},
                                       {QStringLiteral("last"), item->property("count").toInt() - 1},
                                       {QStringLiteral("current"), item->property("currentIndex").toInt()}};
        if (rows.contains(what)) {
            QVariant text;
            QMetaObject::invokeMethod(item, "textAt", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, rows[what]));
            return text;
        }
        return item->property(what.toLatin1().constData());
    }

    // One step of a person's on the window, written as the tables of the page tests write it:
    //   "tap <name>"           a tap on the named item
    //   "click <text>"         a tap on the text
    //   "turn <wheel> <row>"   the wheel turned to the row showing that text (its value only)
    //   "drag <wheel> <rows>"  the wheel turned by that many rows with a finger
    //   "slide <name> <dx> <dy>" a finger drawn across the named item by that many points
    //   "ruler <name> <units>" the named ruler moved that many ticks with a finger
    //   "await <name>"         waits until the named item is shown whole in the window (a sheet has opened)
    //   "gone <name>"          waits until it is no longer shown (a sheet has closed)
    //   "type <text>"          keys typed into the focused field
    //   "wait <ms>"            time passes on the clock
    //   "back"                 the progress line's back arrow
    // Each step waits until one page is on screen again. False when the step could not be made.
    bool act(const QString& step)
    {
        const QString verb = step.section(u' ', 0, 0);
        const QString object = step.section(u' ', 1, 1);
        const QString rest = step.section(u' ', 2);
        bool done = false;
        if (verb == QStringLiteral("tap")) {
            done = tap(object);
        } else if (verb == QStringLiteral("click")) {
            done = click(step.section(u' ', 1));
        } else if (verb == QStringLiteral("turn")) {
            done = turn(object, rest);
        } else if (verb == QStringLiteral("drag")) {
            done = WheelDrag::turnBy(view, find(object), rest.toInt());
        } else if (verb == QStringLiteral("slide")) {
            done = drag(object, QPoint(rest.section(u' ', 0, 0).toInt(), rest.section(u' ', 1, 1).toInt()));
        } else if (verb == QStringLiteral("ruler")) {
            done = slideRuler(object, rest.toInt());
        } else if (verb == QStringLiteral("await")) {
            done = QTest::qWaitFor([&] { return whollyShown(object); }, WaitCeiling::kMs);
        } else if (verb == QStringLiteral("gone")) {
            done = QTest::qWaitFor([&] { return find(object) == nullptr; }, WaitCeiling::kMs);
        } else if (verb == QStringLiteral("type")) {
            for (const QChar key : step.section(u' ', 1)) {
                QTest::keyClick(&view, key.toLatin1());
            }
            done = true;
        } else if (verb == QStringLiteral("wait")) {
            clock.advance(std::chrono::milliseconds(object.toInt()));
            done = true;
        } else if (verb == QStringLiteral("back")) {
            done = tap(QStringLiteral("backButton"));
        } else {
            qWarning("no such step: %s", qPrintable(step));
        }
        return done && settle();
    }

    MemoryKeyValueStore store;
    FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    RecordingHaptics haptics;
    CapturingConsole console;
    FakeNotificationCenter notifications;
    FakeAppLifecycle lifecycle;
    std::unique_ptr<OnboardingRouter> router;
    QQuickView view;
    QStringList warnings;
};
