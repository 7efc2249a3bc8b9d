// The help sheet's account deletion: the confirmation alert, the busy button, the failure banner and its timer, and a
// deletion the backend accepted, against the fake backend.
#include "AccountRig.h"
#include "FakeWebLogin.h"
#include "KeychainWorker.h"
#include "NetworkIdle.h"
#include "ProfileHelpModel.h"
#include "ProfileServices.h"
#include "RecordingHaptics.h"
#include "RecordingPresenter.h"
#include "ScriptedReplies.h"
#include "UserSettings.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;
using namespace std::chrono_literals;

namespace {
const QString kDeleteFailed =
    QStringLiteral("We couldn't delete your account. Please check your connection and try again.");
} // namespace

class HelpSheetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<KeychainWorker> m_keychain;
    std::unique_ptr<FakeWebLogin> m_webLogin;
    std::unique_ptr<UserSettings> m_settings;
    RecordingHaptics m_haptics;
    RecordingPresenter m_presenter;
    std::unique_ptr<ProfileServices> m_services;
    std::unique_ptr<ProfileHelpModel> m_help;

    int heavyHaptics() const { return static_cast<int>(m_haptics.calls().count(QStringLiteral("impact:Heavy"))); }
    size_t deletions() const { return m_rig->requests("POST", "/delete_account").size(); }

    void failDeletions(int times)
    {
        std::vector<PeerReply> replies;
        for (int i = 0; i < times; ++i) {
            replies.push_back(PeerReply::json(500, {{"detail", "down"}}));
        }
        m_rig->backend.addRoute("POST", "/delete_account", scripted(std::move(replies)));
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const Presenter::Alert& alert : m_presenter.shown()) {
            titles << alert.title;
        }
        return titles;
    }

    // "Delete Account" tapped and the confirmation answered with `button` (0 "Cancel", 1 "Delete").
    void answerConfirmation(int button)
    {
        m_help->requestDeletion();
        QCOMPARE(m_presenter.openCount(), 1);
        QCOMPARE(m_presenter.shown().last().title, QStringLiteral("Delete Account?"));
        QVERIFY(m_presenter.tap(button));
    }

    // Confirms a deletion and waits until it has come back.
    void deleteConfirmed()
    {
        answerConfirmation(1);
        QVERIFY(m_help->isDeletingAccount());
        QTRY_VERIFY_WITH_TIMEOUT(!m_help->isDeletingAccount(), WaitCeiling::kMs);
    }

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->defaults.setValue(QStringLiteral("hasLaunchedBefore"), true);
        m_rig->storeSession(kAlice);
        m_keychain = std::make_unique<KeychainWorker>(m_rig->keychain);
        m_webLogin = std::make_unique<FakeWebLogin>();
        m_settings = std::make_unique<UserSettings>(
            UserSettings::Services{*m_keychain, m_rig->defaults, m_rig->appGroup.get(), m_rig->api, m_rig->console,
                                   *m_webLogin, m_rig->notifications});
        QTRY_VERIFY_WITH_TIMEOUT(m_settings->isLoggedIn(), WaitCeiling::kMs);
        m_haptics.clear();
        m_presenter = RecordingPresenter();
        m_services = std::make_unique<ProfileServices>(ProfileServices::Services{.haptics = m_haptics,
                                                                                 .clock = m_rig->clock,
                                                                                 .console = m_rig->console,
                                                                                 .userSettings = m_settings.get(),
                                                                                 .presenter = &m_presenter});
        m_help = std::make_unique<ProfileHelpModel>();
        m_help->setServices(m_services.get());
    }

    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_help.reset();
        m_services.reset();
        m_settings.reset();
        m_webLogin.reset();
        m_keychain.reset();
        m_rig.reset();
    }

    // The confirmation is the window's alert; nothing is sent while it waits, and a second tap does not ask twice.
    void confirmationIsAnAlert()
    {
        m_help->requestDeletion();
        m_help->requestDeletion();
        QCOMPARE(m_presenter.shown().size(), 1);
        const Presenter::Alert alert = m_presenter.shown().first();
        QCOMPARE(alert.title, QStringLiteral("Delete Account?"));
        QCOMPARE(alert.message,
                 QStringLiteral("Your account and all of your data will be deleted. This cannot be undone."));
        QCOMPARE(alert.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
        QVERIFY(!m_help->isDeletingAccount());
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(deletions(), size_t(0));
    }

    void cancelledConfirmationSendsNothing()
    {
        answerConfirmation(0);
        QVERIFY(!m_help->isDeletingAccount());
        QVERIFY(m_settings->isLoggedIn());
        // The marker: a deletion confirmed afterwards is the only one the backend sees.
        failDeletions(1);
        deleteConfirmed();
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(deletions(), size_t(1));
    }

    void failureShowsTheBannerForFiveSeconds()
    {
        failDeletions(1);
        deleteConfirmed();
        QCOMPARE(deletions(), size_t(1));
        QVERIFY(m_help->hasDeleteAccountError());
        QCOMPARE(m_help->deleteAccountError(), kDeleteFailed);
        QCOMPARE(heavyHaptics(), 1);
        QVERIFY(m_settings->isLoggedIn());
        QCOMPARE(alertTitles(), QStringList{QStringLiteral("Delete Account?")});

        m_rig->clock.advance(4999ms);
        QVERIFY(m_help->hasDeleteAccountError());
        m_rig->clock.advance(1ms);
        QVERIFY(!m_help->hasDeleteAccountError());
    }

    void tapRemovesTheBannerAtOnce()
    {
        failDeletions(1);
        deleteConfirmed();
        m_help->dismissBanner();
        QVERIFY(!m_help->hasDeleteAccountError());
        // Its timer went with it: nothing happens when it would have fired.
        m_rig->clock.advance(6s);
        QVERIFY(!m_help->hasDeleteAccountError());
    }

    // A new attempt removes the banner as it starts; its failure brings a new banner, haptic and timer.
    void retryReplacesTheBanner()
    {
        failDeletions(2);
        deleteConfirmed();
        m_rig->clock.advance(3s);
        answerConfirmation(1);
        QVERIFY(!m_help->hasDeleteAccountError());
        QTRY_VERIFY_WITH_TIMEOUT(!m_help->isDeletingAccount(), WaitCeiling::kMs);
        QVERIFY(m_help->hasDeleteAccountError());
        QCOMPARE(heavyHaptics(), 2);
        // The first banner's timer would fire now; the new one has 5 seconds of its own.
        m_rig->clock.advance(3s);
        QVERIFY(m_help->hasDeleteAccountError());
        m_rig->clock.advance(2s);
        QVERIFY(!m_help->hasDeleteAccountError());
    }

    void noSecondDeletionWhileOneRuns()
    {
        answerConfirmation(1);
        QVERIFY(m_help->isDeletingAccount());
        m_help->requestDeletion();
        QCOMPARE(m_presenter.openCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_help->isDeletingAccount(), WaitCeiling::kMs);
        QCOMPARE(deletions(), size_t(1));
    }

    // The backend deleted the account: the session has ended, the sheet closes, and the alert shows over the window.
    void deletionEndsTheSessionAndConfirms()
    {
        QSignalSpy deleted(m_help.get(), &ProfileHelpModel::accountDeleted);
        deleteConfirmed();
        QCOMPARE(deleted.count(), 1);
        QVERIFY(!m_help->hasDeleteAccountError());
        QVERIFY(!m_settings->isLoggedIn());
        QVERIFY(m_rig->accounts->record(kAlice).deleted);
        QCOMPARE(alertTitles(), (QStringList{QStringLiteral("Delete Account?"), QStringLiteral("Account deleted")}));
        QCOMPARE(m_presenter.shown().last().message,
                 QStringLiteral("Your account and all of your data have been deleted."));
        QCOMPARE(m_presenter.shown().last().buttons, QStringList{QStringLiteral("OK")});
    }

    // The sheet went away while the request ran: the deletion still ends the session and is still confirmed.
    void sheetClosedWhileDeleting()
    {
        answerConfirmation(1);
        m_help.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!m_settings->isLoggedIn(), WaitCeiling::kMs);
        QCOMPARE(alertTitles().last(), QStringLiteral("Account deleted"));
    }

    // The sheet went away while the confirmation was up: its "Delete" deletes nothing.
    void sheetClosedWhileConfirming()
    {
        m_help->requestDeletion();
        m_help.reset();
        QVERIFY(m_presenter.tap(1));
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(deletions(), size_t(0));
        QVERIFY(m_settings->isLoggedIn());
    }
};

QTEST_GUILESS_MAIN(HelpSheetTest)
#include "tst_help_sheet.moc"
