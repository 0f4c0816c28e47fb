// Raw DEFLATE, for browsers without DecompressionStream("deflate-raw"): canonical Huffman codes
// decoded a bit at a time. It runs once, over a module of a few hundred kilobytes.
function InflateRaw(src) {
  var out = new Uint8Array(src.length * 4), size = 0, at = 0, buffer = 0, count = 0;
  var LENGTH = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83,
                99, 115, 131, 163, 195, 227, 258];
  var LENGTH_BITS = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5,
                     5, 5, 0];
  var DISTANCE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  function bits(n) {
    while (count < n) {
      if (at >= src.length) throw new Error("deflate: data ends early");
      buffer |= src[at++] << count;
      count += 8;
    }
    var value = buffer & ((1 << n) - 1);
    buffer >>>= n;
    count -= n;
    return value;
  }
  function room(n) {
    if (size + n <= out.length) return;
    var grown = new Uint8Array(Math.max(out.length * 2, size + n));
    grown.set(out.subarray(0, size));
    out = grown;
  }
  function code(lengths) {
    var counts = new Uint16Array(16), offsets = new Uint16Array(16);
    var symbols = new Uint16Array(lengths.length);
    for (var i = 0; i < lengths.length; ++i) ++counts[lengths[i]];
    counts[0] = 0;
    for (var len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + counts[len];
    for (i = 0; i < lengths.length; ++i) if (lengths[i]) symbols[offsets[lengths[i]]++] = i;
    return { counts: counts, symbols: symbols };
  }
  function decode(h) {
    var value = 0, first = 0, index = 0;
    for (var len = 1; len < 16; ++len) {
      value |= bits(1);
      var n = h.counts[len];
      if (value - first < n) return h.symbols[index + value - first];
      index += n;
      first = (first + n) << 1;
      value <<= 1;
    }
    throw new Error("deflate: bad code");
  }
  function fixed() {
    var lengths = new Uint8Array(288), i = 0;
    for (; i < 144; ++i) lengths[i] = 8;
    for (; i < 256; ++i) lengths[i] = 9;
    for (; i < 280; ++i) lengths[i] = 7;
    for (; i < 288; ++i) lengths[i] = 8;
    return [code(lengths), code(new Uint8Array(30).fill(5))];
  }
  function dynamic() {
    var literals = bits(5) + 257, distances = bits(5) + 1, codes = bits(4) + 4;
    var lengths = new Uint8Array(19);
    for (var i = 0; i < codes; ++i) lengths[ORDER[i]] = bits(3);
    var lengthCode = code(lengths), all = new Uint8Array(literals + distances);
    for (i = 0; i < all.length;) {
      var symbol = decode(lengthCode), repeat, value = 0;
      if (symbol < 16) { all[i++] = symbol; continue; }
      if (symbol === 16) {
        if (i === 0) throw new Error("deflate: nothing to repeat");
        value = all[i - 1];
        repeat = 3 + bits(2);
      } else {
        repeat = symbol === 17 ? 3 + bits(3) : 11 + bits(7);
      }
      if (i + repeat > all.length) throw new Error("deflate: too many lengths");
      while (repeat--) all[i++] = value;
    }
    return [code(all.subarray(0, literals)), code(all.subarray(literals))];
  }

  for (var last = 0; !last;) {
    last = bits(1);
    var type = bits(2);
    if (type === 0) {
      buffer = count = 0;  // to the byte boundary
      if (at + 4 > src.length) throw new Error("deflate: data ends early");
      var n = src[at] | (src[at + 1] << 8);
      at += 4;
      if (at + n > src.length) throw new Error("deflate: data ends early");
      room(n);
      out.set(src.subarray(at, at + n), size);
      size += n;
      at += n;
      continue;
    }
    if (type === 3) throw new Error("deflate: bad block");
    var tables = type === 1 ? fixed() : dynamic();
    for (;;) {
      var symbol = decode(tables[0]);
      if (symbol < 256) {
        room(1);
        out[size++] = symbol;
      } else if (symbol === 256) {
        break;
      } else {
        symbol -= 257;
        if (symbol >= 29) throw new Error("deflate: bad length");
        var length = LENGTH[symbol] + bits(LENGTH_BITS[symbol]);
        var d = decode(tables[1]);
        if (d >= 30) throw new Error("deflate: bad distance");
        var distance = DISTANCE[d] + bits(d < 4 ? 0 : (d >> 1) - 1);
        if (distance > size) throw new Error("deflate: distance too far");
        room(length);
        for (var k = 0; k < length; ++k, ++size) out[size] = out[size - distance];
      }
    }
  }
  return out.subarray(0, size);
}
