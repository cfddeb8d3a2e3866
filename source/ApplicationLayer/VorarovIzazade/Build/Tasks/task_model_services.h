#pragma once
// The task model as the open interface and the source-code storage ask for it.

// Registers the controllers' task model with the open interface (module set-up).
void RegisterTaskModelWithOpenInterface();

// Registers the controllers' tasks with the source-code storage, which stores each as a document of its
// own (module set-up).
void RegisterTaskModelWithStorage();

// Registers the controllers' task lists with the project model, whose self-test software keeps its
// test task in them (module set-up).
void RegisterTaskModelWithProjectModel();
