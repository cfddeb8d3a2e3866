#include "app/program_resources.h"

#include "runtime/system/xml/xml_utility.h"

#include <cstring>

namespace {

// The files of the installation whose versions the session log's banner lists (type "XML", 136).
constexpr char kFileVersions[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Save this file in ANSI format: it is read as 8-bit text. -->
<FileVersions>
  <Directory Name="Install:">
    <File Name="resources_enu.so"/>
  </Directory>
  <Directory Name="System32:">
    <File Name="libQt6Core.so.6"/>
    <File Name="libQt6Gui.so.6"/>
    <File Name="libQt6Widgets.so.6"/>
    <File Name="libxml2.so.2"/>
    <File Name="libxslt.so.1"/>
    <File Name="libz.so.1"/>
  </Directory>
</FileVersions>
)";

} // namespace

void RegisterProgramResources() {
    RegisterResourceData("XML", 136, kFileVersions, static_cast<uint32_t>(std::strlen(kFileVersions)));
}
