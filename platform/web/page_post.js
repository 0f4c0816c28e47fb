// The module arrives inline as base64: the browser's own decoder takes a fraction of the time
// of a loop over the characters, which comes before anything of the window can show.
function intArrayFromBase64(s) {
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(s);
  var decoded = atob(s), bytes = new Uint8Array(decoded.length);
  for (var i = 0; i < decoded.length; ++i) bytes[i] = decoded.charCodeAt(i);
  return bytes;
}
