#pragma once
// Where the statistics get the application and document-type names of a kind of file. The
// desktop's answers (platform/Associations.h) are the default; tests give their own.
#include <string>
#include <string_view>

class IAssociationSource {
public:
    virtual ~IAssociationSource() = default;
    // The name of the application that opens the file; empty when there is none.
    virtual std::string ApplicationName(std::string_view filePath, std::string_view extension) = 0;
    // The document type name of the extension; empty when unknown.
    virtual std::string DocumentTypeName(std::string_view extension) = 0;
};

// The desktop's answers, cached per extension for the life of the process.
IAssociationSource& DesktopAssociations();
