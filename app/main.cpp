#include "app/Application.h"

int main(int argc, char* argv[]) {
    vantrel::ui::Application::Main(argc, argv);
    return 0;
}
