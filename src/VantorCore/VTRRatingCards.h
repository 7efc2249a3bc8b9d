#pragma once

#include "VTRRatingTypes.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <functional>

class Clock;
class VTRCard;

// Where the rating cards are shown: the host app puts each card over everything it shows at that moment (its
// top-most presented screen, sheets included), fading it in, and fades it out when asked. The host owns a card from
// presentCard() on and deletes it after its dismissal has finished.
class VTRCardHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void presentCard(VTRCard* card) = 0;
    // Fades the card out; `dismissed` runs once that has finished, while the card still exists. A card the host no
    // longer shows is dismissed at once.
    virtual void dismissCard(VTRCard* card, std::function<void()> dismissed) = 0;
};

// What the three cards share: their look, their icon and the way they close. A card closes through its host; the
// step after closing runs only when the dismissal finished and the card still exists.
class VTRCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rating flow")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(VTRRatingStyle style READ style CONSTANT)
    Q_PROPERTY(QUrl iconSource READ iconSource CONSTANT)
    Q_PROPERTY(bool showsIcon READ showsIcon CONSTANT)
    Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)

public:
    VTRCard(QString kind, VTRRatingStyle style, QUrl icon, QObject* parent = nullptr);

    QString kind() const { return m_kind; }
    const VTRRatingStyle& style() const { return m_style; }
    QUrl iconSource() const { return m_icon; }
    bool showsIcon() const { return m_style.showsIcon; }
    bool interactive() const { return m_interactive; }
    // Set by the host while the card fades out.
    bool closing() const { return m_closing; }
    void setClosing(bool closing);

    // Called by the host when it takes the card.
    void attach(VTRCardHost* host) { m_host = host; }
    VTRCardHost* host() const { return m_host; }

Q_SIGNALS:
    void interactiveChanged();
    void closingChanged();

protected:
    void setInteractive(bool interactive);
    // Asks the host to fade the card out, then runs `then` if the card still exists. Without a host, at once.
    void dismissThen(std::function<void()> then);

private:
    QString m_kind;
    VTRRatingStyle m_style;
    QUrl m_icon;
    QPointer<VTRCardHost> m_host;
    bool m_interactive = true;
    bool m_closing = false;
};

// The star card: one to five stars and a dismiss button. The first tap decides: a star fills the stars up to it
// and, 0.4 s later, closes the card with showThankYou (below the threshold) or showReview; the dismiss button, the
// close button and the overlay close it at once with dismiss. Later taps change nothing. The action is delivered
// after the card's dismissal has finished.
class VTRRatingCard final : public VTRCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rating flow")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString dismissTitle READ dismissTitle CONSTANT)
    Q_PROPERTY(int selectedStars READ selectedStars NOTIFY selectedStarsChanged)

public:
    static constexpr std::chrono::milliseconds starDelay{400};

    VTRRatingCard(VTRRatingViewModel viewModel, VTRRatingStyle style, QUrl icon, Clock& clock,
                  std::function<void(VTRRatingAction)> onAction, QObject* parent = nullptr);

    QString title() const { return m_viewModel.title; }
    QString subtitle() const { return m_viewModel.subtitle; }
    QString dismissTitle() const { return m_viewModel.dismissTitle; }
    int selectedStars() const { return m_selectedStars; }
    bool didFinish() const { return m_didFinish; }

    Q_INVOKABLE void tapStar(int stars);
    // The dismiss button, the close button and the overlay.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void selectedStarsChanged();

private:
    void finish(VTRRatingAction action, std::chrono::milliseconds delay);

    VTRRatingViewModel m_viewModel;
    Clock& m_clock;
    std::function<void(VTRRatingAction)> m_onAction;
    int m_selectedStars = 0;
    bool m_didFinish = false;
};

// The review card: invites a high rater to write a review. It reports how the person ended it: the primary button
// (onPrimary) or the close button, overlay or dismiss button (onDismiss), once, after its dismissal.
class VTRReviewCard final : public VTRCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rating flow")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle CONSTANT)
    Q_PROPERTY(QString primaryTitle READ primaryTitle CONSTANT)
    Q_PROPERTY(QString dismissTitle READ dismissTitle CONSTANT)
    Q_PROPERTY(bool hasDismissButton READ hasDismissButton CONSTANT)
    Q_PROPERTY(int selectedStars READ selectedStars CONSTANT)
    Q_PROPERTY(bool showsStars READ showsStars CONSTANT)

public:
    struct Texts
    {
        QString title;
        std::optional<QString> subtitle;
        QString primaryTitle;
        std::optional<QString> dismissTitle;
    };

    VTRReviewCard(Texts texts, VTRRatingStyle style, QUrl icon, int selectedStars, std::function<void()> onPrimary,
                  std::function<void()> onDismiss, QObject* parent = nullptr);

    QString title() const { return m_texts.title; }
    QString subtitle() const { return m_texts.subtitle.value_or(QString()); }
    bool hasSubtitle() const { return m_texts.subtitle.has_value(); }
    QString primaryTitle() const { return m_texts.primaryTitle; }
    QString dismissTitle() const { return m_texts.dismissTitle.value_or(QString()); }
    bool hasDismissButton() const { return m_texts.dismissTitle.has_value(); }
    int selectedStars() const { return m_selectedStars; }
    bool showsStars() const { return style().showsStarsOnReview && m_selectedStars > 0; }

    Q_INVOKABLE void writeReview();
    Q_INVOKABLE void close();

private:
    void end(std::function<void()>& step);

    Texts m_texts;
    int m_selectedStars;
    std::function<void()> m_onPrimary;
    std::function<void()> m_onDismiss;
    bool m_ended = false;
};

// The thank-you card for a low rating. Closing it in any way runs onDismiss once, after its dismissal.
class VTRThankYouCard final : public VTRCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rating flow")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle CONSTANT)
    Q_PROPERTY(QString dismissTitle READ dismissTitle CONSTANT)
    Q_PROPERTY(bool hasDismissButton READ hasDismissButton CONSTANT)

public:
    struct Texts
    {
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> dismissTitle;
    };

    VTRThankYouCard(Texts texts, VTRRatingStyle style, QUrl icon, std::function<void()> onDismiss,
                    QObject* parent = nullptr);

    QString title() const { return m_texts.title; }
    QString subtitle() const { return m_texts.subtitle.value_or(QString()); }
    bool hasSubtitle() const { return m_texts.subtitle.has_value(); }
    QString dismissTitle() const { return m_texts.dismissTitle.value_or(QString()); }
    bool hasDismissButton() const { return m_texts.dismissTitle.has_value(); }

    Q_INVOKABLE void close();

private:
    Texts m_texts;
    std::function<void()> m_onDismiss;
    bool m_ended = false;
};

// A card host that keeps the cards shown as a list for a QML layer (VTRCardLayer) to draw, the newest on top. The
// layer fades a closing card out and then calls finishDismissal(). Hosts that need nothing more use it as it is.
class VTRCardStack : public VTRCardHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the host app")
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(bool hasCards READ hasCards NOTIFY cardsChanged)

public:
    using VTRCardHost::VTRCardHost;
    ~VTRCardStack() override;

    void presentCard(VTRCard* card) override;
    void dismissCard(VTRCard* card, std::function<void()> dismissed) override;

    // The cards shown, oldest first (as QObject pointers, for a Repeater).
    QVariantList cards() const;
    bool hasCards() const { return !m_cards.isEmpty(); }
    // The card on top, or null.
    VTRCard* topCard() const { return m_cards.isEmpty() ? nullptr : m_cards.last().card; }

    // The layer's fade-out of `card` has finished.
    Q_INVOKABLE void finishDismissal(QObject* card);

Q_SIGNALS:
    void cardsChanged();

private:
    struct Entry
    {
        VTRCard* card;
        std::function<void()> dismissed;
    };
    QList<Entry> m_cards;
};
