/*
 * Parses XML with pugixml and keeps only the element children of the document element, which
 * ChildCount and ChildAt then serve. Load checks and reads the file, then passes the text to
 * LoadText. Each load first drops the previous result, so a failed load leaves no children, and
 * Error and ErrorDetail say why.
 */
#include "preview/readers/XMLDOM.h"

#include <pugixml.hpp>

#include <exception>
#include <vector>

#include "core/FileUtil.h"

namespace XMLDOM {

// Holds the pugi document together with the node handles, because those handles point into it.
struct Document::Parsed {
    pugi::xml_document document;
    std::vector<pugi::xml_node> children;
};

Document::Document() = default;
Document::~Document() = default;

bool Document::Load(const std::string& path) {
    parsed_.reset();
    if (!FileExists(path)) {
        error_ = "File not found";
        detail_.clear();
        return false;
    }
    std::string content;
    if (!ReadWholeFile(path, content)) {
        error_ = "Cannot get document object";
        detail_ = "cannot read the file";
        return false;
    }
    return LoadText(content);
}

bool Document::LoadText(std::string_view xml) {
    parsed_.reset();
    error_.clear();
    detail_.clear();
    try {
        auto parsed = std::make_unique<Parsed>();
        // The default options skip document type declarations, so no entity is defined or
        // fetched from outside; only the predefined and numeric references are expanded.
        pugi::xml_parse_result result = parsed->document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
        if (!result) {
            error_ = "Cannot get document object";
            detail_ = result.description();
            return false;
        }
        // Text, comment and processing-instruction children are skipped, so indexes count elements
        // only.
        for (pugi::xml_node child : parsed->document.document_element().children())
            if (child.type() == pugi::node_element) parsed->children.push_back(child);
        // The result is installed only after a full success, so parsed_ stays null on every
        // failure path.
        parsed_ = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error_ = "Cannot get document object";
        detail_ = e.what();
        return false;
    }
}

int Document::ChildCount() const {
    return parsed_ ? static_cast<int>(parsed_->children.size()) : 0;
}

Node Document::ChildAt(int index) const {
    if (index < 0 || index >= ChildCount()) return {};
    pugi::xml_node node = parsed_->children[static_cast<std::size_t>(index)];
    return {node.name(), node.child_value()};
}

}  // namespace XMLDOM
