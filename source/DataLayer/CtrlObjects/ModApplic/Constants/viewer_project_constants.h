#pragma once
// The project model's side of the SFC viewer document: the project's constants as "ProjectConstant"
// elements, and the root module type of an application. Registered at module set-up.

class XMLTextWriter;

// Every constant below the project's root (groups replaced by their constants), with its dotted
// name, its type as the active library sees it (else the first library value's) and its value.
void WriteViewerProjectConstantList(XMLTextWriter& writer);
void RegisterViewerProjectServices();
