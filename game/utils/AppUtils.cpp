/*
 * Reads identity fields from the packaging descriptor by matching local name and namespace, so the
 * prefix a descriptor uses does not matter. Each getter fetches and parses the whole text again,
 * and nothing is cached between calls.
 */
#include "utils/AppUtils.h"

#include <cstring>

#include <pugixml.hpp>

#include "engine/runtime/Platform.h"

namespace {

// The prefix bound to the namespace URI `uri` on `node` or its ancestors ("" for the default one).
std::string namespaceOf(const pugi::xml_node& node) {
    const std::string name = node.name();
    const size_t colon = name.find(':');
    const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    const std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    // Walks outwards so the nearest declaration wins: with xmlns:a="u" on the root, a child a:id
    // yields "u". An undeclared prefix gives "", the same as no namespace.
    for (pugi::xml_node n = node; n; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    return "";
}

std::string localName(const char* qualified) {
    const char* colon = std::strchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

} // namespace

std::optional<std::string> AppUtils::readDescriptorField(const std::string& a_descriptorXml,
                                                         const std::string& a_localName) {
    pugi::xml_document doc;
    if (!doc.load_string(a_descriptorXml.c_str())) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    const std::string ns = namespaceOf(root);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Comparing namespaces skips a foreign element that shares the local name. An empty match
        // returns "", whereas nullopt means no such child or unparsable XML.
        if (localName(child.name()) == a_localName && namespaceOf(child) == ns) return std::string(child.text().get());
    }
    return std::nullopt;
}

std::string AppUtils::descriptorText() { return engine::packagingDescriptor().value_or(""); }

std::optional<std::string> AppUtils::getAppId() { return readDescriptorField(descriptorText(), "id"); }
std::optional<std::string> AppUtils::getAppVersion() { return readDescriptorField(descriptorText(), "versionNumber"); }
std::optional<std::string> AppUtils::getAppName() { return readDescriptorField(descriptorText(), "name"); }
