// Training: answering the mistakes of one chapter again.

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/Reward.h"
#include "data/player/rules/RoundLogs.h"
#include "engine/core/Random.h"

namespace qm {

namespace {

// The rates are percentages; a seed beyond their sum draws an empty box.
Reward drawBox(const Json& chances, int seed) {
    // Adds up the rates until the sum reaches the seed. With rates 10 and 20, a seed of 10 takes
    // the first, 25 takes the second at 30, and 31 gets nothing.
    int64_t rates = 0;
    for (const Json& chance : chances.elements()) {
        rates += chance["rate"].asInt();
        // The test for a positive sum keeps leading chances with rate 0 from winning when the seed
        // is 0.
        if (rates > 0 && rates >= seed) return Reward::of(chance);
    }
    return {};
}

}  // namespace

// Without "create" this only returns the current record, which may be null. With it, a new record
// is built from the cached entry, and a missing entry leaves the training null.
const Json& Player::getTrain(int categoryId, bool create) {
    if (!create) return trainData_;
    // The held log of the previous training is queued before its record is replaced; a new held
    // log could otherwise take its place.
    queueOpenRound();
    const Json& entry = getData(cache_key::revision(categoryId));
    if (!entry.isObject()) return trainData_ = nullptr;

    const Json& questions = entry["questions"];
    trainData_ = newRecord({{"course_id", entry["course_id"].asInt()},
                            {"grade_id", entry["grade_id"].asInt()},
                            {"category_id", categoryId},
                            {"box", 0},
                            {"random_seed", Random::integer(1, 100)},
                            {"award", entry["award"]},
                            {"rule", entry["rule"]},
                            {"questions", questions.isArray() ? questions : Json::array()},
                            {"total_no", questions.elements().size()}},
                           Client::serverTime());
    // Gives finishTrain a reward to read even when the box is never opened.
    Reward{}.writeTo(trainData_.at("box_award"));
    return trainData_;
}

bool Player::finishTrainQuestion(const Json& answer, int isRight) {
    if (!awaitsAnswer(trainData_)) return false;
    logAnswer(trainData_, answer, isRight, Client::serverTime());
    // Must precede finishTrain, because the last answer may be the one that opens the box paid
    // there.
    recalTrain();
    // With 5 questions, the answer given while "current_no" is 5 ends the training. One given at 4
    // moves on to 5, and the round so far is held as an open log.
    if (trainData_["current_no"].asInt() == trainData_["total_no"].asInt()) {
        finishTrain();
    } else {
        addTo(trainData_, "current_no", 1);
        keepOpenRound("revision", trainingLog(trainData_, Client::serverTime()));
    }
    return true;
}

// Recounts from the answers instead of adding up, so it is right after a new answer and after one
// taken back. The counts are written first because the box rule is judged on the record.
void Player::recalTrain() {
    Json& record = trainData_;
    const int corrects = countCorrects(record);
    record.SetMember("corrects", corrects);
    record.SetMember("correct_rate", percentOf(corrects, record["total_no"].asInt()));

    // Once opened, the box keeps its award: a later recount neither draws again nor withdraws it
    // when an undone answer lowers the count.
    if (record["box"].asInt() == 0 && isRuleDone(record["rule"]["box"], record)) {
        drawBox(record["award"]["box"]["random"], record["random_seed"].asInt()).writeTo(record.at("box_award"));
        record.SetMember("box", 1);
    }
}

// Does nothing without a record or for one already closed. As "active" is set before the payment,
// the box is paid once.
bool Player::finishTrain() {
    Json& record = trainData_;
    if (record.isNull() || record["active"].asInt() > 0) return false;
    record.SetMember("completed", 1);
    record.SetMember("active", 1);

    const int categoryId = record["category_id"].asInt();
    logRound("revision", trainingLog(record, Client::serverTime()));
    // The box is all that training pays.
    pay(Reward::of(record["box_award"]));
    syncToServer("train");

    const std::string key = cache_key::mistakeCategories(record["grade_id"].asInt(), record["course_id"].asInt());
    for (Json& category : editData(key).elements()) {
        if (category["id"].asInt() != categoryId) continue;
        const int before = category["mistakes"].asInt();
        const int corrects = record["corrects"].asInt();
        // The count stops at zero: 7 mistakes with 3 corrects leave 4, and 2 mistakes with 5
        // corrects leave 0.
        const int after = before > corrects ? before - corrects : 0;
        category.SetMember("mistakes", after);
        cacheGroup_.save(key);
        addEvent("m_reduce", {{"from_mistakes", before}, {"to_mistakes", after}, {"category_id", categoryId}}, true);
    }
    return true;
}

void Player::trainTimeCountAdd() {
    if (!trainData_.isNull()) addTo(trainData_, "duration", 1);
}

// Steps back one question and takes out its answer. The held log is then replaced, or discarded if
// no answer is left. If the magic can't be spent, the record stays as it is.
bool Player::useMarktimeMagicInTrain() {
    if (!spendTimeMagic(trainData_)) return false;
    addTo(trainData_, "current_no", -1);
    const Json undone = undoLastAnswer(trainData_);
    keepOpenRound("revision", trainingLog(trainData_, Client::serverTime()));
    // The undone answer is handed over separately, as the record no longer holds it.
    logTimeMagic(trainData_, {{"where", "train"}, {"category_id", trainData_["category_id"]}}, undone);
    recalTrain();
    return true;
}

}  // namespace qm
