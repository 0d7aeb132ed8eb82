#pragma once

#include <string_view>

namespace qm {

// What a navigation item or a product opens.
enum class ProductType {
    Unknown,
    Package,  // pages of further products
    Family,   // a grade family
    Stage,    // chapters of stages
    DianDu,   // point-reading
    KouSuan,  // mental arithmetic
    PinDu,    // phonics
};

constexpr ProductType productTypeOf(std::string_view type) {
    if (type == "package" || type == "course") return ProductType::Package;
    if (type == "family") return ProductType::Family;
    if (type == "stage") return ProductType::Stage;
    if (type == "diandu") return ProductType::DianDu;
    if (type == "kousuan") return ProductType::KouSuan;
    if (type == "pindu") return ProductType::PinDu;
    return ProductType::Unknown;
}

}  // namespace qm
