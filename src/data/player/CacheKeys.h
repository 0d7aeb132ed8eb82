/*
 * Builds the text keys under which cached entries are stored and looked up, each a fixed prefix
 * followed by ids joined with "-". The prefix keeps entries of different kinds apart when their
 * ids are equal: grade 3 gives "courses-3" for one list and "m_courses-3" for another. Reader and
 * writer of an entry must arrive at the same text, so a changed prefix or id order makes entries
 * already stored unreachable.
 */
#pragma once

#include <string>

#include "base/Text.h"

// The keys of the entries that are named after their ids.
namespace qm::cache_key {

inline std::string courses(int grade) {
    return format("courses-%d", grade);
}
// The ids are plain ints, so swapped arguments still compile and name another entry: (3, 2, 1)
// gives "categories-3-2-1", but (2, 3, 1) gives "categories-2-3-1".
inline std::string categories(int grade, int course, int version) {
    return format("categories-%d-%d-%d", grade, course, version);
}
inline std::string productCates(int product) {
    return format("product_cates-%d", product);
}
inline std::string stages(int category) {
    return format("stages-%d", category);
}
inline std::string exercise(int stage) {
    return format("exercise-%d", stage);
}
inline std::string packageInfo(int category) {
    return format("package_info-%d", category);
}
inline std::string mistakeCourses(int grade) {
    return format("m_courses-%d", grade);
}
inline std::string mistakeCategories(int grade, int course) {
    return format("m_categories-%d-%d", grade, course);
}
inline std::string mistakeQuestions(int category, int page) {
    return format("m_questions-%d-%d", category, page);
}
inline std::string revision(int category) {
    return format("revision-%d", category);
}
inline std::string homework(int id) {
    return format("homework-%d", id);
}
inline std::string gemOrderResult(int order) {
    return format("gem_order_result-%d", order);
}
inline std::string ksStages(int product) {
    return format("ks_stages-%d", product);
}
inline std::string ksExercise(int product, int stage) {
    return format("ks_exercise-%d-%d", product, stage);
}
inline std::string ksScenario(int product) {
    return format("ks_scenario-%d", product);
}
inline std::string pdCategories(int product) {
    return format("pd_categories-%d", product);
}
inline std::string pdCategory(int product, int category) {
    return format("pd_category-%d-%d", product, category);
}

}  // namespace qm::cache_key
