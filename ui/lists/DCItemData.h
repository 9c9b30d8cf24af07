#pragma once
// The base of the per-row records that views hang on list rows and tree items. The controls
// never look inside; they hand the record back to the owner in commands.
class DCItemData {
public:
    virtual ~DCItemData() = default;
};
