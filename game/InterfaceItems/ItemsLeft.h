#pragma once
// The bar tile that tells how many differences are still to be found: "FIND" over a big number.
#include <memory>

#include "InterfaceItems/InterfaceItem.h"
#include "engine/display/TextField.h"

class ItemsLeft : public InterfaceItem {
public:
    ItemsLeft();

    /// Shows a_total − a_found.
    void update(int a_found, int a_total);

    const engine::TextFieldPtr& caption() const { return _caption; }
    const engine::TextFieldPtr& counter() const { return _counter; }

private:
    engine::TextFieldPtr _caption;
    engine::TextFieldPtr _counter;
};

using ItemsLeftPtr = std::shared_ptr<ItemsLeft>;
