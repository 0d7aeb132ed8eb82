// The point-reading books, each a zip of pages, recordings and book.json.

#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

void readBook(Call& call) {
    Json book = elementById(call.content("reading/shelf"), call.intParam("product_id"));
    if (book.isNull()) call.refuse("没有这本书");
    for (Json& file : book.at("files").elements()) {
        const int size = call.fileSize(file["url"].asString());
        file.at("size") = size;
    }
    call.answer(std::move(book));
}

}  // namespace

void addReading(Subjects& subjects) {
    subjects.read("diandu", readBook);
}

}  // namespace qm::demo
