#include "AssociationSource.h"

#include "platform/Associations.h"

namespace {

class DesktopAssociationSource final : public IAssociationSource {
public:
    // The default application depends on the kind of file only, which the extension decides.
    std::string ApplicationName(std::string_view filePath, std::string_view extension) override {
        (void)filePath;
        return DefaultApplicationName(extension);
    }
    std::string DocumentTypeName(std::string_view extension) override {
        return ::DocumentTypeName(extension);
    }
};

}  // namespace

IAssociationSource& DesktopAssociations() {
    static DesktopAssociationSource source;
    return source;
}
