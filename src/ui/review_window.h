#pragma once
// The review of the round just played, from the player's side: the hands
// one by one with both cards, the player's cards and their chances of taking
// the round, the marks, the luck of the draws, and the round's curve. The
// review works off the window's thread with a progress bar and a Cancel
// that stops it; "Play it again from here" asks for the rest of the round
// from the hand chosen, with the same cards against the same computer.
#include <QDialog>
#include <QFutureWatcher>
#include <atomic>
#include <optional>

#include "review/round_review.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace velvaro {

class ReviewCurve;

class ReviewWindow : public QDialog {
    Q_OBJECT
public:
    // record: the finished round; the review is the human side's.
    ReviewWindow(RoundRecord record, ReviewSettings settings, QWidget* parent = nullptr);
    // Stops the review and waits for its thread, which stops within one guess.
    ~ReviewWindow() override;

    // Starts the review off the window's thread.
    void start();
    bool working() const { return watcher_.isRunning(); }
    const std::optional<RoundReview>& review() const { return review_; }
    // The hand chosen in the list, 1..20; 0 for none.
    int current_trick() const;
    void choose_hand(int hand);

    QTableWidget* hands() const { return hands_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* replay_button() const { return replay_; }
    QString summary_text() const;

signals:
    // The review is done (not cancelled): review() holds it.
    void reviewed();
    // Play the rest of the round again from the start of this hand.
    void replay_requested(int hand);

protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void cancel();
    void finished();
    void fill();
    void retranslate();

    RoundRecord record_;
    ReviewSettings settings_;
    std::atomic<bool> stop_{false};
    QFutureWatcher<std::optional<RoundReview>> watcher_;
    std::optional<RoundReview> review_;
    bool cancelled_ = false;

    QLabel* title_ = nullptr;
    QLabel* summary_ = nullptr;
    ReviewCurve* curve_ = nullptr;
    QTableWidget* hands_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* replay_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace velvaro
