// A shared object that is not one of the program's modules: it exports no factory.
extern "C" int zelvora_unrelated_function() { return 1; }
