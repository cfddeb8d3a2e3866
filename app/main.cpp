// The tavrin program: the workstation's application object, run as the window framework runs it.

#include "app/program_resources.h"
#include "source/ApplicationLayer/Main/main_app.h"
#include "source/ApplicationLayer/Main/product.h"

int main(int argc, char** argv) {
    SelectProduct(kProductTavrin);
    RegisterProgramResources();
    CMainApp app(argc, argv);
    if (!app.InitInstance())
        return app.ExitInstance();
    return app.Run();
}
