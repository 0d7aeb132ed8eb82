/*
 * Copies the fields to be reported out of a round's record, leaving the record as it is. In all
 * three logs "questions" is a number and "answer" is the whole list of logs.
 */
#include "data/player/rules/RoundLogs.h"

namespace qm {

Json exerciseLog(const Json& record) {
    Json log = Json::object();
    for (const char* name : {"stage_id", "category_id", "completed", "begin_time", "end_time", "random_seed"}) {
        // The end time comes from the record here, so it has to be set beforehand; the other two
        // logs take it as an argument.
        log.SetMember(name, record[name].asInt64());
    }
    log.SetMember("questions", record["question_count"]);
    log.SetMember("tag", record["tag"].asString());
    log.SetMember("answer", record["logs"]);
    return log;
}

Json trainingLog(const Json& record, std::int64_t endTime) {
    // Training takes its number of questions from "total_no", since its record has no
    // "question_count".
    return {{"completed", record["completed"]},
            {"category_id", record["category_id"]},
            {"questions", record["total_no"]},
            {"answer", record["logs"]},
            {"random_seed", record["random_seed"]},
            {"begin_time", record["begin_time"]},
            {"end_time", endTime}};
}

Json arithmeticLog(const Json& record, std::int64_t endTime) {
    return {{"stage_id", record["stage_id"]},
            {"product_id", record["product_id"]},
            {"completed", record["completed"]},
            {"begin_time", record["begin_time"]},
            {"end_time", endTime},
            {"questions", record["question_count"]},
            {"fraction_no_reduce", record["fraction_no_reduce"]},
            {"answer", record["logs"]}};
}

}  // namespace qm
