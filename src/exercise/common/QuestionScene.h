#pragma once

#include "framework/VScene.h"

namespace qm {

class IdleTips;
class VButton;
class QuestionView;
class TimeMagicButton;

namespace object {
class Question;
}

/// What a stage's exercise and a training have in common: a board on which the questions of one of Player's records
/// are asked in turn, with submitting and self-marking, the time magic, scratch paper and the idle tips.
///
/// A subclass calls addSky in willLoad; in willEnter addBoard, then adds its header, then addControls and play.
/// A half-typed answer, and the fact that play has ended, outlast being covered by another scene.
class QuestionScene : public VScene {
public:
    /// Who says whether an answer is right.
    enum class Verdict { Judged = 0, MarkedRight = 1, MarkedWrong = 2 };

    /// `answer` is what a self-marked question records; a judged one ignores it.
    void onSubmit(Verdict verdict, const Json& answer = {});

protected:
    /// The record being played.
    virtual const Json& record() const = 0;
    /// Hands the answer to Player and plays its sound.
    virtual void recordAnswer(const Json& answer, bool right) = 0;
    /// Spends a time magic; false when nothing was taken back.
    virtual bool takeBackAnswer() = 0;
    /// Brings the header up to date.
    virtual void resetProgress() = 0;
    /// A second of play has passed.
    virtual void onSecond() = 0;
    /// Play has ended. `resume`: it had before the scene was covered and rebuilt.
    virtual void showResult(bool resume) = 0;
    /// Logs the page view, and calls showQuestion with currentQuestion unless that is null.
    virtual void renderQuestion() = 0;

    void addSky();
    void addBoard();
    /// The source line, the time magic, scratch paper, submit and back.
    void addControls(Color sourceColor = kWhite);
    /// Shows the current question and starts the clock, or brings the result back. The music resumes after a while.
    void play(float musicDelay = 2);

    /// Null when "current_no" names none.
    const Json& currentQuestion() const;
    void showQuestion(const Json& question);
    /// Only the first call of a build does anything.
    void onEnd();
    bool hasEnded() const { return ended_; }

    /// The question on screen, if any.
    object::Question* question() const;
    IdleTips* tips() const { return tips_; }

    void willExit() override;
    void willCover() override;
    void willDiscover(const Json& data) override;

private:
    void onBegin();
    void showSource(const Json& source);
    Json takeSavedAnswer(int questionId);
    void addSelfMarking();
    /// Keeps the submit buttons from taking taps until the question has settled.
    void holdSubmitting();
    /// The highlight replaces the previous one; without `refresh` that stays.
    void resetMagic(bool highlight, bool refresh);
    void useMagic();

    Node* questionArea_ = nullptr;
    QuestionView* view_ = nullptr;
    Node* source_ = nullptr;
    VButton* submitButton_ = nullptr;
    TimeMagicButton* magic_ = nullptr;
    IdleTips* tips_ = nullptr;
    Color sourceColor_;
    bool ended_ = false;
    bool magicHinted_ = false;
};

}  // namespace qm
