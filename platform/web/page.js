// The page's half of the window (platform/web/page.cpp): the page's elements connected to the
// program's controls, kept as the controls change, and the user's input handed to the program
// through a queue, one input at a time. An input that opens a message box holds the queue until
// the box is closed.

// The page has two layouts, and the root element's data-layout attribute says which one is on:
//   "desktop"  the window at its own places and sizes, its caption as a title bar;
//   "phone"    the same controls in one column, in reading order and sized for fingers.
// The phone layout is on where the window does not fit at its own size or the pointer is
// coarse: that one media query decides. The page's style keys every rule of a layout off the
// attribute, and so does the page when it reads a typed comma.
(function () {
  var phone = matchMedia("(max-width: 599px), (pointer: coarse)");
  function choose() {
    document.documentElement.setAttribute("data-layout", phone.matches ? "phone" : "desktop");
  }
  choose();
  phone.addEventListener("change", choose);
})();

var VibPage = (function () {
  "use strict";
  var FORM = 0, EDIT = 1, BUTTON = 2, STATIC = 3, PAINTED = 4;
  var KINDS = { DIV: FORM, INPUT: EDIT, BUTTON: BUTTON, SPAN: STATIC, CANVAS: PAINTED };
  var items = [], byName = {}, pictures = [];
  var connected = false, selfFocus = false, boxShown = false;
  var queued = 0, idleWaiters = [];
  // The window takes input as soon as it is on the page: what comes before the program has
  // connected waits in the queue, in order, until it has.
  var begin, queue = new Promise(function (resolve) { begin = resolve; });

  function rgb(bgr) {
    var value = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >>> 16) & 0xff);
    return "#" + ("00000" + value.toString(16)).slice(-6);
  }

  function settled() {
    var waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
    window.dispatchEvent(new Event("vibconv-settled"));
  }

  // Runs fn after every input before it has been handled.
  function enqueue(fn) {
    ++queued;
    queue = queue.then(fn).then(function () {
      if (--queued === 0) settled();
    }, function (error) {
      --queued;
      throw error;
    });
  }

  // The program's entry point for an input to the element; nothing where the program has not
  // connected the element (a window written over it).
  function call(it, name, types, args) {
    if (it.index < 0) return undefined;
    return Module.ccall(name, null, ["number"].concat(types), [it.index].concat(args),
                        { async: true });
  }

  // The decimal key of a phone's keypad types a comma in many languages, where the field reads
  // only a point: in the phone layout a typed comma is the point, before the field sees it. A
  // pasted text stays as it is: "1,234" from another page may mean a thousand.
  function typedText(it, text) {
    return it.number && document.documentElement.getAttribute("data-layout") === "phone"
        ? text.replace(/,/g, ".") : text;
  }

  // The field's own caret and selection go to the program before a key acts on them.
  function act(it, name, types, args) {
    enqueue(function () {
      if (it.kind === EDIT && it.index >= 0) {
        Module.ccall("vib_page_select", null, ["number", "number", "number"],
                     [it.index, it.el.selectionStart, it.el.selectionEnd]);
      }
      return call(it, name, types, args);
    });
  }

  function key(it, code, shift) {
    act(it, "vib_page_key", ["number", "number"], [code, shift ? 1 : 0]);
  }
  function type(it, text) {
    if (text) act(it, "vib_page_type", ["string"], [text]);
  }
  function paste(it, text) {
    act(it, "vib_page_paste", ["string"], [text || ""]);
  }

  // The element of a control as the page first meets it: from the program's update, or from
  // the user's input before that.
  function itemOf(el) {
    var it = byName[el.id];
    if (it && it.el === el) return it;
    var kind = KINDS[el.tagName];
    it = { el: el, kind: kind, index: -1, text: el.textContent, start: 0, end: 0, number: false };
    if (kind === EDIT) {
      it.text = el.defaultValue;
      it.number = el.inputMode === "decimal";
    }
    byName[el.id] = it;
    return it;
  }

  // The field or button of the window an event is for.
  function target(e, kind) {
    var el = e.target;
    if (!el || !el.id || KINDS[el.tagName] !== kind || !el.closest(".window")) return null;
    return itemOf(el);
  }

  // Keys the program handles itself; the field keeps the caret keys, the page's own.
  var EDIT_KEYS = [8, 9, 13, 27, 33, 34, 38, 40, 46];
  var BUTTON_KEYS = [9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40];

  // The user's input is listened to on the document, once for every element of the window.
  function on(type, kind, handle) {
    document.addEventListener(type, function (e) {
      var it = target(e, kind);
      if (it) handle(it, e);
    });
  }

  [EDIT, BUTTON].forEach(function (kind) {
    on("focusin", kind, function (it) {
      if (!selfFocus && !boxShown) {
        enqueue(function () { return call(it, "vib_page_focus", [], []); });
      }
    });
    on("keydown", kind, function (it, e) {
      if (boxShown) { e.preventDefault(); return; }
      if (e.isComposing || e.keyCode === 229) return;
      if (e.ctrlKey || e.metaKey || e.altKey) {
        // Undo would bring back a text the field has refused.
        if (kind === EDIT && (e.keyCode === 90 || e.keyCode === 89)) e.preventDefault();
        return;
      }
      var keys = kind === EDIT ? EDIT_KEYS : BUTTON_KEYS;
      if (keys.indexOf(e.keyCode) < 0) {
        if (kind === BUTTON) e.preventDefault();
        return;
      }
      e.preventDefault();
      key(it, e.keyCode, e.shiftKey);
    });
  });
  on("keyup", BUTTON, function (it, e) { e.preventDefault(); });
  on("click", BUTTON, function (it, e) {
    e.preventDefault();
    if (!boxShown) enqueue(function () { return call(it, "vib_page_click", [], []); });
  });
  on("beforeinput", EDIT, function (it, e) {
    var t = e.inputType;
    if (t === "insertCompositionText") return;  // cannot be held back; see compositionend
    e.preventDefault();
    if (boxShown) return;
    var data = e.data != null ? e.data : e.dataTransfer ? e.dataTransfer.getData("text/plain") : "";
    if (t === "insertText") type(it, typedText(it, data));
    else if (t === "insertReplacementText" || t === "insertFromDrop" || t === "insertFromYank") paste(it, data);
    else if (t === "insertFromPaste") paste(it, data);
    else if (t === "deleteContentBackward") key(it, 8, false);
    else if (t === "deleteContentForward") key(it, 46, false);
    else if (t === "insertLineBreak" || t === "insertParagraph") key(it, 13, false);
  });
  // The clipboard's own text, line breaks and all: the field takes its first line.
  on("paste", EDIT, function (it, e) {
    e.preventDefault();
    if (!boxShown) paste(it, e.clipboardData ? e.clipboardData.getData("text/plain") : "");
  });
  on("cut", EDIT, function (it, e) {
    e.preventDefault();
    var from = it.el.selectionStart, to = it.el.selectionEnd;
    if (from === to || boxShown) return;
    if (e.clipboardData) e.clipboardData.setData("text/plain", it.text.substring(from, to));
    key(it, 46, false);
  });
  on("compositionend", EDIT, function (it, e) {
    it.el.value = it.text;
    type(it, typedText(it, e.data));
  });
  // Whatever reached the field around the program is put back.
  on("input", EDIT, function (it) {
    if (it.el.value !== it.text) {
      it.el.value = it.text;
      it.el.setSelectionRange(it.start, it.end);
    }
  });

  // The program's first update: whether the page file's window is the program's (the
  // fingerprints tell), and if so each control's element by its name, in the program's order;
  // then what the user did before that goes to the program.
  function connect(fingerprint, names) {
    var root = document.getElementById("vibconv");
    if (!root || root.getAttribute("data-markup") !== fingerprint) return false;
    names.split("\n").forEach(function (name, index) {
      var el = name && document.getElementById(name);
      if (el) adopt(index, el);
    });
    connected = true;
    begin();
    if (queued === 0) settled();
    return true;
  }

  // The program's own window where the page file's is another (the information switch shows
  // none); the page file has the window's colour too.
  function write(markup, fingerprint, color) {
    var root = document.getElementById("vibconv");
    if (!root) {
      root = document.createElement("main");
      root.id = "vibconv";
      document.body.appendChild(root);
    }
    root.innerHTML = markup;
    root.setAttribute("data-markup", fingerprint);
    if (color) document.body.style.backgroundColor = color;
    byName = {};
  }

  function adopt(index, el) {
    var it = itemOf(el);
    it.index = index;
    items[index] = it;
    if (it.kind === EDIT && el.value !== it.text) el.value = it.text;
    if (it.kind === FORM) {
      var caption = document.getElementById(el.id + "Caption");
      it.text = caption ? caption.textContent : "";
      if (document.title !== it.text) document.title = it.text;
    }
  }

  function look(index, style, classes, enabled, readOnly) {
    var it = items[index];
    if (!it) return;
    it.el.setAttribute("style", style);
    if (it.el.className !== classes) it.el.className = classes;
    if (it.kind === EDIT || it.kind === BUTTON) it.el.disabled = !enabled;
    if (it.kind === EDIT) it.el.readOnly = !!readOnly;
  }

  function text(index, value) {
    var it = items[index];
    if (!it) return;
    it.text = value;
    if (it.kind === FORM) {
      document.title = value;
      var caption = document.getElementById(it.el.id + "Caption");
      if (caption) caption.textContent = value;
    } else if (it.kind === EDIT) {
      it.el.value = value;
    } else if (it.kind !== PAINTED) {
      it.el.textContent = value;
    }
  }

  function pressed(index, on) {
    var it = items[index];
    if (it) it.el.setAttribute("aria-pressed", on ? "true" : "false");
  }

  function select(index, start, end) {
    var it = items[index];
    if (!it) return;
    it.start = start;
    it.end = end;
    it.el.setSelectionRange(start, end);
  }

  function focus(index) {
    var it = items[index];
    if (!it || boxShown || document.activeElement === it.el) return;
    selfFocus = true;
    try {
      it.el.focus({ preventScroll: true });
    } finally {
      selfFocus = false;
    }
  }

  // Screen pixels per client pixel: the controls keep their own sizes in both layouts.
  function pixelRatio() {
    return Math.max(0.25, window.devicePixelRatio || 1);
  }

  // Replays the drawing operations of one paint: kind, box, from, to, colour, pen width and
  // region shape per operation, in client pixels. The canvas keeps one pixel per screen pixel
  // so that the lamps stay sharp where a client pixel takes more than one; the picture grows
  // by whole steps with square pixels from a ratio of 2, as the window's does from 192 dpi.
  function paint(index, width, height, ops) {
    var it = items[index];
    if (!it) return;
    var canvas = it.el, ratio = pixelRatio(), picture = pictures[index];
    it.painted = { width: width, height: height, ops: Int32Array.from(ops), ratio: ratio };
    var w = Math.max(1, Math.round(width * ratio)), h = Math.max(1, Math.round(height * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    var c = canvas.getContext("2d");
    var sx = width > 0 ? w / width : 1, sy = height > 0 ? h / height : 1;
    c.setTransform(sx, 0, 0, sy, 0, 0);
    for (var i = 0; i + 11 <= ops.length; i += 11) {
      var kind = ops[i], l = ops[i + 1], t = ops[i + 2], r = ops[i + 3], b = ops[i + 4];
      var fx = ops[i + 5], fy = ops[i + 6], tx = ops[i + 7], ty = ops[i + 8];
      var color = rgb(ops[i + 9]), pen = ops[i + 10] >> 1, ellipse = (ops[i + 10] & 1) === 0;
      if (kind === 0 || (kind === 1 && !ellipse)) {
        c.fillStyle = color;
        c.fillRect(l, t, r - l, b - t);
      } else if (kind === 1) {
        c.fillStyle = color;
        c.beginPath();
        c.ellipse((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 0, 2 * Math.PI);
        c.fill();
      } else if (kind === 2) {
        var cx = (l + r) / 2, cy = (t + b) / 2;
        c.strokeStyle = color;
        c.lineWidth = pen || 1;
        c.beginPath();
        // Counter-clockwise on the screen, from the start ray to the end ray.
        c.ellipse(cx, cy, (r - l - 1) / 2, (b - t - 1) / 2, 0, Math.atan2(fy - cy, fx - cx),
                  Math.atan2(ty - cy, tx - cx), true);
        c.stroke();
      } else if (kind === 3) {
        var half = (pen || 1) % 2 ? 0.5 : 0;
        c.strokeStyle = color;
        c.lineWidth = pen || 1;
        c.beginPath();
        c.moveTo(fx + half, fy + half);
        c.lineTo(tx + half, ty + half);
        c.stroke();
      } else if (kind === 4 && picture) {
        if (sx === 1 && sy === 1) {
          c.putImageData(picture, l, t);  // opaque: a copy is the drawing
        } else {
          var zoomed = zoomedPicture(it, picture, Math.max(1, Math.floor(Math.min(sx, sy))));
          c.setTransform(1, 0, 0, 1, 0, 0);
          c.drawImage(zoomed, Math.round(l * sx), Math.round(t * sy),
                      Math.round(picture.width * sx), Math.round(picture.height * sy));
          c.setTransform(sx, 0, 0, sy, 0, 0);
        }
      }
    }
  }

  // The picture grown by a whole zoom with square pixels; what is left to the screen's ratio
  // the canvas smooths, as the browser would.
  function zoomedPicture(it, picture, zoom) {
    if (it.zoomed && it.zoomed.zoom === zoom) return it.zoomed;
    var plain = document.createElement("canvas");
    plain.width = picture.width;
    plain.height = picture.height;
    plain.getContext("2d").putImageData(picture, 0, 0);
    var zoomed = plain;
    if (zoom > 1) {
      zoomed = document.createElement("canvas");
      zoomed.width = plain.width * zoom;
      zoomed.height = plain.height * zoom;
      var z = zoomed.getContext("2d");
      z.imageSmoothingEnabled = false;
      z.drawImage(plain, 0, 0, zoomed.width, zoomed.height);
    }
    zoomed.zoom = zoom;
    it.zoomed = zoomed;
    return zoomed;
  }

  // Paints again what a change of the screen's ratio has blurred.
  function repaint() {
    var ratio = pixelRatio();
    items.forEach(function (it, index) {
      var p = it && it.painted;
      if (p && p.ratio !== ratio) paint(index, p.width, p.height, p.ops);
    });
  }

  // A move to another screen changes the ratio without resizing the page.
  function watchRatio() {
    matchMedia("(resolution: " + window.devicePixelRatio + "dppx)").addEventListener(
        "change", function () { repaint(); watchRatio(); }, { once: true });
  }
  // A page zoom resizes the page too, and changes the ratio.
  window.addEventListener("resize", repaint);

  // pixels: R, G, B, A bytes, rows top to bottom, every pixel opaque.
  function picture(index, width, height, pixels) {
    pictures[index] = new ImageData(new Uint8ClampedArray(pixels.buffer), width, height);
  }

  // A message box: modal, its caption, its text and OK; Escape closes it as OK does. The
  // promise is kept once it is closed.
  function showBox(caption, message) {
    var box = document.createElement("dialog");
    box.id = "MessageBox";
    box.setAttribute("aria-labelledby", "MessageBoxCaption");
    box.setAttribute("aria-describedby", "MessageBoxText");
    var head = document.createElement("div");
    head.id = "MessageBoxCaption";
    head.textContent = caption;
    var body = document.createElement("p");
    body.id = "MessageBoxText";
    body.textContent = message.replace(/\r\n/g, "\n");
    var ok = document.createElement("button");
    ok.id = "MessageBoxOk";
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", function () { box.close(); });
    var closed = new Promise(function (resolve) {
      box.addEventListener("close", function () {
        box.remove();
        boxShown = false;
        resolve();
      });
    });
    box.append(head, body, ok);
    document.body.appendChild(box);
    boxShown = true;
    box.showModal();
    ok.focus();
    return closed;
  }

  // The window is on the page and takes input: the program has yet to start.
  function shown() {
    performance.mark("vibconv-input");
  }

  // The program has started: input is handled as it comes.
  function ready() {
    performance.mark("vibconv-ready");
    watchRatio();
  }

  // For scripts: a promise kept once the program has started and every input given so far has
  // been handled.
  window.vibconvIdle = function () {
    return new Promise(function (resolve) {
      if (connected && queued === 0) resolve(); else idleWaiters.push(resolve);
    });
  };

  return {
    connect: connect, write: write, look: look, text: text, pressed: pressed, select: select, focus: focus,
    paint: paint, picture: picture, showBox: showBox, shown: shown, ready: ready
  };
})();
