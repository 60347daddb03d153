// The stand-alone script program. Its command line is parsed in QuorScriptApp.
int main() { return 0; }
