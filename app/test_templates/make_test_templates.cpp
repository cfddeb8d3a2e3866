// Writes the test applications of high-integrity controllers into the templates folder named by its
// argument. The build runs it to make the installation's templates.

#include "app/test_templates/test_application_templates.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEMPLATES-FOLDER\n", argv[0]);
        return 2;
    }
    InitTemplateWriting();
    try {
        WriteTestApplicationTemplates(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
