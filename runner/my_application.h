#ifndef PEXARO_RUNNER_MY_APPLICATION_H_
#define PEXARO_RUNNER_MY_APPLICATION_H_

#include <gtk/gtk.h>

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// Creates the application object, with the program name set to the application id.
MyApplication* my_application_new();

#endif  // PEXARO_RUNNER_MY_APPLICATION_H_
