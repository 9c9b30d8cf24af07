#pragma once
// What a list view reads from a provider of collected files: the records and the paths
// they belong to. The base implementation is an empty list.
#include <cstdint>
#include <string>

#include "report/DataFileRecord.h"

class DPropsCommand;

class IKVRList {
public:
    virtual ~IKVRList() = default;

    virtual std::int64_t Count() const { return 0; }
    // The record at index, or null outside 0..Count()-1. Valid until the list changes.
    virtual const DataFileRecord* RecordAt(std::int64_t index) const {
        (void)index;
        return nullptr;
    }
    // The full path of the folder the file was found in.
    virtual std::string FolderPathOf(const DataFileRecord& record) const {
        (void)record;
        return {};
    }
    // The base path of the run that collected the file.
    virtual std::string BasePathOf(const DataFileRecord& record) const {
        (void)record;
        return {};
    }
    // The full path of the file's folder as the run saw it (see KVRDataFiles).
    virtual std::string FullPathOf(const DataFileRecord& record) const {
        (void)record;
        return {};
    }
    // The object the list was made for.
    virtual DPropsCommand* Owner() const { return nullptr; }
};
