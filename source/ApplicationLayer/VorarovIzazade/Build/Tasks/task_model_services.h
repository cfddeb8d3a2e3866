#pragma once
// The task model as the open interface and the project model (and through it the source-code storage)
// ask for it.

// Registers the controllers' task model with the open interface (module set-up).
void RegisterTaskModelWithOpenInterface();

// Registers the controllers' task lists with the project model, whose self-test software keeps its
// test task in them and whose task services the source-code storage draws on to store each task as a
// document of its own (module set-up).
void RegisterTaskModelWithProjectModel();
