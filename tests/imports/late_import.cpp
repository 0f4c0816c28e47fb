// A console program built for Vista: it imports GetTickCount64 and its PE header asks for
// Windows 6.0. The import check must refuse it on both counts.
extern "C" __declspec(dllimport) unsigned long long __stdcall GetTickCount64();

int main() {
    return static_cast<int>(GetTickCount64() % 2);
}
