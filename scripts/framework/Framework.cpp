// The framework library's anchor; the framework's parts each live in their own files.
namespace scripts {
int FrameworkVersion() {
    return 1;
}
}  // namespace scripts
