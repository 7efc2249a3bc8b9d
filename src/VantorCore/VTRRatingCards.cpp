/*
 * Implements the three rating cards and a host that keeps them in a list. A card accepts one
 * deciding tap, locks itself and asks its host to dismiss it; its callback waits until the
 * fade-out is over. In VTRCardStack, dismissCard() stores that callback and marks the card
 * closing, and finishDismissal(), called by the drawing layer, removes the card, runs the callback
 * and schedules the deletion.
 */
#include "VTRRatingCards.h"

#include "Clock.h"

VTRCard::VTRCard(QString kind, VTRRatingStyle style, QUrl icon, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_style(std::move(style)), m_icon(std::move(icon))
{}

void VTRCard::setInteractive(bool interactive)
{
    if (m_interactive == interactive) {
        return;
    }
    m_interactive = interactive;
    Q_EMIT interactiveChanged();
}

void VTRCard::setClosing(bool closing)
{
    if (m_closing == closing) {
        return;
    }
    m_closing = closing;
    Q_EMIT closingChanged();
}

void VTRCard::dismissThen(std::function<void()> then)
{
    setInteractive(false);
    // The callbacks passed in use the card's raw pointer, so the step runs them only if the card
    // still exists when the host gets to it.
    QPointer<VTRCard> self(this);
    auto step = [self, then = std::move(then)] {
        if (self && then) {
            then();
        }
    };
    // Without a host nothing would ever call the step, so it runs immediately.
    if (m_host) {
        m_host->dismissCard(this, std::move(step));
    } else {
        step();
    }
}

// --- Star card ---

VTRRatingCard::VTRRatingCard(VTRRatingViewModel viewModel, VTRRatingStyle style, QUrl icon, Clock& clock,
                             std::function<void(VTRRatingAction)> onAction, QObject* parent)
    : VTRCard(QStringLiteral("rating"), std::move(style), std::move(icon), parent), m_viewModel(std::move(viewModel)),
      m_clock(clock), m_onAction(std::move(onAction))
{}

void VTRRatingCard::tapStar(int stars)
{
    // Checked here as well as in finish(), so a late tap cannot change the stars already filled.
    if (m_didFinish || stars < 1 || stars > 5) {
        return;
    }
    m_selectedStars = stars;
    Q_EMIT selectedStarsChanged();
    // The threshold itself counts as high: with a minimum of 4, three stars lead to the thank-you
    // card and four to the review card.
    finish(stars < m_viewModel.minimumStarsForRedirect ? VTRRatingAction::showThankYou(stars)
                                                       : VTRRatingAction::showReview(stars),
           starDelay);
}

void VTRRatingCard::close()
{
    finish(VTRRatingAction::dismiss(), std::chrono::milliseconds(0));
}

void VTRRatingCard::finish(VTRRatingAction action, std::chrono::milliseconds delay)
{
    if (m_didFinish) {
        return;
    }
    // Set before the delay starts, so a close() during those 400 ms cannot replace the chosen
    // rating with a dismissal.
    m_didFinish = true;
    setInteractive(false);
    auto dismiss = [this, action] {
        dismissThen([this, action] {
            if (m_onAction) {
                m_onAction(action);
            }
        });
    };
    if (delay.count() > 0) {
        // Tied to the card: a card already gone delivers nothing.
        m_clock.schedule(delay, this, dismiss);
    } else {
        dismiss();
    }
}

// --- Review card ---

VTRReviewCard::VTRReviewCard(Texts texts, VTRRatingStyle style, QUrl icon, int selectedStars,
                             std::function<void()> onPrimary, std::function<void()> onDismiss, QObject* parent)
    : VTRCard(QStringLiteral("review"), std::move(style), std::move(icon), parent), m_texts(std::move(texts)),
      m_selectedStars(selectedStars), m_onPrimary(std::move(onPrimary)), m_onDismiss(std::move(onDismiss))
{}

void VTRReviewCard::writeReview()
{
    end(m_onPrimary);
}

void VTRReviewCard::close()
{
    end(m_onDismiss);
}

// A second tap while the card fades out would end it twice: only the first one counts.
void VTRReviewCard::end(std::function<void()>& step)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    // The reference names a member callback of this card, not a local, and dismissThen() runs the
    // lambda only while the card exists.
    dismissThen([this, &step] {
        if (step) {
            step();
        }
    });
}

// --- Thank-you card ---

VTRThankYouCard::VTRThankYouCard(Texts texts, VTRRatingStyle style, QUrl icon, std::function<void()> onDismiss,
                                 QObject* parent)
    : VTRCard(QStringLiteral("thankYou"), std::move(style), std::move(icon), parent), m_texts(std::move(texts)),
      m_onDismiss(std::move(onDismiss))
{}

void VTRThankYouCard::close()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    dismissThen([this] {
        if (m_onDismiss) {
            m_onDismiss();
        }
    });
}

// --- Card stack ---

VTRCardStack::~VTRCardStack()
{
    // Callbacks still waiting for a fade-out are discarded with their entries, not run.
    for (const Entry& entry : std::as_const(m_cards)) {
        delete entry.card;
    }
}

void VTRCardStack::presentCard(VTRCard* card)
{
    if (!card) {
        return;
    }
    card->setParent(this);
    // Attached before cardsChanged is emitted, so a card closed as soon as it is drawn already
    // finds its host.
    card->attach(this);
    m_cards.append(Entry{card, {}});
    Q_EMIT cardsChanged();
}

void VTRCardStack::dismissCard(VTRCard* card, std::function<void()> dismissed)
{
    for (Entry& entry : m_cards) {
        if (entry.card == card) {
            // Stored before setClosing(), whose signal may lead a listener straight into
            // finishDismissal(). That would remove this entry, hence the return without touching
            // it again.
            entry.dismissed = std::move(dismissed);
            card->setClosing(true);
            return;
        }
    }
    // An unlisted card will get no fade-out, so its callback runs now and the flow goes on.
    if (dismissed) {
        dismissed();
    }
}

QVariantList VTRCardStack::cards() const
{
    QVariantList result;
    result.reserve(m_cards.size());
    for (const Entry& entry : m_cards) {
        result.append(QVariant::fromValue<QObject*>(entry.card));
    }
    return result;
}

void VTRCardStack::finishDismissal(QObject* card)
{
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // Requiring closing() ignores a call for a card nobody dismissed; a repeated call finds no
        // entry.
        if (m_cards[i].card == card && m_cards[i].card->closing()) {
            // Taken out before the callback runs, because the callback may present the next card
            // and so change m_cards.
            Entry entry = m_cards.takeAt(i);
            Q_EMIT cardsChanged();
            if (entry.dismissed) {
                entry.dismissed();
            }
            // Deferred because the card's own code or a QML handler using it may still be on the
            // call stack.
            entry.card->deleteLater();
            return;
        }
    }
}
