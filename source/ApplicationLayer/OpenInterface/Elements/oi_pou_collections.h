#pragma once
// The project tree's collections of POU types and of an application's control modules, written by the
// element writers of their families.

// "Functions", "FunctionBlockTypes", "ControlModuleTypes", "DiagramTypes" of a library or an
// application and "ControlModules" of an application's root module.
void RegisterOIPOUCollectionWriters();
