// What the tests in WebKit and Firefox read from the page, the same in both: run in the page
// once it has loaded, it leaves `vibTest` there. The inputs themselves come from each engine's
// driver as a user's would.
window.vibTest = (function () {
  "use strict";
  var FIELDS = ["AmplitudeEdit", "FrequencyEdit", "DisplacementEdit", "VelocityEdit", "AccelerationEdit"];
  var LAMPS = ["DisplacementLamp", "VelocityLamp", "AccelerationLamp"];
  var inputs = 0;
  // A key pressed (not a modifier), a mouse, finger or pen let go, or a paste: what a driver's
  // input comes down to. A paste comes after its keys, when the browser has read the clipboard.
  var MODIFIERS = ["Shift", "Control", "Alt", "Meta"];
  window.addEventListener("keydown", function (e) {
    if (MODIFIERS.indexOf(e.key) < 0) ++inputs;
  }, true);
  ["pointerup", "paste"].forEach(function (type) {
    window.addEventListener(type, function () { ++inputs; }, true);
  });

  function pause(ms) {
    return new Promise(function (resolve) { setTimeout(resolve, ms); });
  }

  function box() {
    var d = document.querySelector("dialog[open]");
    return d && {
      caption: d.querySelector("#MessageBoxCaption").textContent,
      text: d.querySelector("#MessageBoxText").textContent,
      modal: d.matches(":modal"),
      focus: document.activeElement ? document.activeElement.id : ""
    };
  }

  function shown() {
    var fields = {};
    FIELDS.forEach(function (id) { fields[id] = document.getElementById(id).value; });
    var lamps = LAMPS.map(function (id) {
      var c = document.getElementById(id);
      var p = c.getContext("2d").getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
      return p[0] > 192 && p[1] < 64 && p[2] < 64 ? "x" : "-";
    }).join("");
    return { fields: fields, lamps: lamps, box: box(),
             focus: document.activeElement ? document.activeElement.id : "" };
  }

  // Once `count` inputs have come and every one has been handled: what the window shows. With
  // closeBoxes each box that comes up on the way is noted and closed with its OK button;
  // without, a box ends the wait and shows in the state.
  async function settle(count, closeBoxes) {
    for (var waited = 0; inputs < count; waited += 5) {
      if (waited > 10000) throw new Error("inputs lost: " + inputs + " of " + count);
      await pause(5);
    }
    var boxes = [];
    for (;;) {
      var open = box();
      if (open && !closeBoxes) break;
      if (open) {
        boxes.push(open);
        document.getElementById("MessageBoxOk").click();
        await pause(0);
        continue;
      }
      var idle = await Promise.race([vibconvIdle().then(function () { return true; }), pause(5)]);
      if (idle && !box()) break;
    }
    var state = shown();
    state.boxes = boxes;
    return state;
  }

  // The size a text is drawn at, whatever scaling the layout applies to its element.
  function drawnFontSize(el) {
    var scale = el.offsetHeight ? el.getBoundingClientRect().height / el.offsetHeight : 1;
    return parseFloat(getComputedStyle(el).fontSize) * scale;
  }

  // The layout for fingers: the window's controls in one column in its reading order (each
  // button with its lamp beside it), big enough for a finger and for eyes, and nothing wider
  // than the screen. The failures, each a line.
  var READING_ORDER = [
    ["AmplitudeLabel"], ["AmplitudeEdit"], ["FrequencyLabel"], ["FrequencyEdit"],
    ["DisplacementButton", "DisplacementLamp"], ["DisplacementEdit"],
    ["VelocityButton", "VelocityLamp"], ["VelocityEdit"],
    ["AccelerationButton", "AccelerationLamp"], ["AccelerationEdit"]
  ];

  function fingerLayout() {
    var failures = [], width = document.documentElement.clientWidth, above = null;
    var rect = function (id) { return document.getElementById(id).getBoundingClientRect(); };
    var size = function (r) { return Math.round(r.width) + "x" + Math.round(r.height); };
    READING_ORDER.forEach(function (row) {
      var first = rect(row[0]), bottom = first.bottom;
      if (above && first.top < above.bottom - 0.5) {
        failures.push(row[0] + " (top " + Math.round(first.top) + ") is not below " + above.id +
                      " (bottom " + Math.round(above.bottom) + ")");
      }
      row.forEach(function (id) {
        var r = rect(id);
        if (r.left < -0.5 || r.right > width + 0.5) {
          failures.push(id + " reaches outside the screen: " + Math.round(r.left) + " to " +
                        Math.round(r.right) + " of " + width);
        }
        if (id !== row[0] && (r.top >= first.bottom || r.bottom <= first.top)) {
          failures.push(id + " is not beside " + row[0]);
        }
        bottom = Math.max(bottom, r.bottom);
      });
      above = { id: row[row.length - 1], bottom: bottom };
    });
    document.querySelectorAll("main input, main button").forEach(function (el) {
      if (getComputedStyle(el).display === "none") return;
      var r = el.getBoundingClientRect();
      if (r.width < 44 || r.height < 44) failures.push(el.id + " is " + size(r) + ", under 44x44");
      var font = drawnFontSize(el), least = el.tagName === "INPUT" ? 16 : 14;
      if (font < least - 0.01) {
        failures.push(el.id + "'s text is " + font.toFixed(1) + " px, under " + least);
      }
    });
    document.querySelectorAll("main span").forEach(function (el) {
      if (getComputedStyle(el).display === "none" || !el.textContent) return;
      var font = drawnFontSize(el);
      if (font < 13.99) failures.push(el.id + "'s text is " + font.toFixed(1) + " px, under 14");
    });
    LAMPS.forEach(function (id) {
      var r = rect(id);
      if (r.width < 16 || r.height < 16) failures.push(id + " is " + size(r) + ", under 16x16");
    });
    var wide = Math.max(document.documentElement.scrollWidth, document.body.scrollWidth);
    if (wide > width + 0.5) failures.push("the page scrolls sideways: " + wide + " wide in " + width);
    return failures;
  }

  return { settle: settle, shown: shown, fingerLayout: fingerLayout,
           inputs: function () { return inputs; } };
})();
