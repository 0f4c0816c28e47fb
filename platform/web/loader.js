// The page's loader: unpacks the program's module from the page and hands it to the runtime,
// or says why there is no window where the browser cannot run it.
var Module = {};

// Where WebAssembly is missing or switched off (some locked-down phones do that) there is no
// window to show: a line says why, and the runtime's own failure stays out of the console.
function ShowUnsupported() {
  if (document.getElementById("Unsupported")) return;
  var note = document.createElement("p");
  note.id = "Unsupported";
  note.textContent = "\u042d\u0442\u043e\u0442 \u0431\u0440\u0430\u0443\u0437\u0435\u0440 " +
      "\u043d\u0435 \u0432\u044b\u043f\u043e\u043b\u043d\u044f\u0435\u0442 WebAssembly. " +
      "This browser cannot run WebAssembly.";
  document.body.appendChild(note);
}
if (typeof WebAssembly !== "object") {
  window.addEventListener("error", function (e) { e.preventDefault(); });
  window.addEventListener("unhandledrejection", function (e) { e.preventDefault(); });
  ShowUnsupported();
}

// The module travels in the page deflated, as base64 in a data block before this script: the
// browser keeps that as text without the script compiler reading through it, as it would a
// string literal, and the page holds less than half of the module's size. As soon as this
// script runs, the browser inflates it straight into its streaming compiler (an in-memory
// response: no request) and compiles it while it reads the rest of the page; the program
// starts once the runtime has instantiated the module.
var VibModule = (function () {
  if (typeof WebAssembly !== "object") return null;
  var block = document.getElementById("vibconv-wasm"), text = block.textContent, packed;
  block.remove();
  if (typeof Uint8Array.fromBase64 === "function") {
    packed = Uint8Array.fromBase64(text);
  } else {
    var decoded = atob(text);
    packed = new Uint8Array(decoded.length);
    for (var i = 0; i < decoded.length; ++i) packed[i] = decoded.charCodeAt(i);
  }
  // Browsers from before the streaming inflater and compiler (some phones still run them) take
  // the page's own inflater and the plain compiler.
  function plain() {
    return WebAssembly.compile(InflateRaw(packed));
  }
  try {
    var inflate = new DecompressionStream("deflate-raw"), writer = inflate.writable.getWriter();
    writer.write(packed);
    writer.close();
    var wasm = new Response(inflate.readable, { headers: { "Content-Type": "application/wasm" } });
    return WebAssembly.compileStreaming(wasm).catch(plain);
  } catch (e) {
    return new Promise(function (resolve) { resolve(plain()); });
  }
})();

Module["instantiateWasm"] = function (imports, receive) {
  if (!VibModule) return {};
  VibModule.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) {
      receive(instance, module);
    });
  }).catch(ShowUnsupported);
  return {};
};
