import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createDom } from "./support/dom.mjs";
import { importFresh, settle } from "./support/modules.mjs";

// A fresh document and a fresh runtime for every test, so hook stores never leak between tests.
async function setup(t) {
  const dom = createDom();
  t.after(() => dom.close());
  const [react] = await importFresh("react");
  const mount = (description) => react.__mount(dom.root, description);
  return { ...dom, react, h: react.createElement, mount };
}

function texts(elements) {
  return [...elements].map((element) => element.textContent);
}

describe("createElement", () => {
  const cases = [
    ["no children leaves children unset", [null], {}],
    ["one child is stored as itself", [null, "a"], { children: "a" }],
    ["several children become an array", [null, "a", 1], { children: ["a", 1] }],
    ["nested arrays are opened, holes dropped", [null, ["a", [null, ["b"]], undefined, true, false], 0], { children: ["a", "b", 0] }],
    ["props are kept, key included", [{ key: "k", id: "x" }], { key: "k", id: "x" }],
    ["a children prop survives when no children are given", [{ children: "c" }], { children: "c" }],
  ];
  for (const [name, args, expectedProps] of cases) {
    test(name, async (t) => {
      const { h } = await setup(t);
      assert.deepEqual(h("div", ...args), { type: "div", props: expectedProps });
    });
  }

  test("copies the props object", async (t) => {
    const { h } = await setup(t);
    const props = { id: "x" };
    const element = h("div", props, "child");
    assert.notEqual(element.props, props);
    assert.deepEqual(props, { id: "x" });
  });
});

describe("rendering descriptions", () => {
  test("fragments, arrays, numbers and holes render as text in order", async (t) => {
    const { h, mount, root, react } = await setup(t);
    mount(h("p", null, h(react.Fragment, null, "a", [h("b", null, "x"), 3n]), null, 7, [false, "z"]));
    assert.equal(root.textContent, "ax37z");
    assert.equal(root.querySelector("b").textContent, "x");
  });

  test("a component that returns a document node has it used unchanged", async (t) => {
    const { h, mount, root, document } = await setup(t);
    const node = document.createElement("canvas");
    mount(h("div", null, h(function Raw() { return node; })));
    assert.equal(root.firstChild.firstChild, node);
  });

  test("StrictMode renders its children, or nothing", async (t) => {
    const { h, mount, root, react } = await setup(t);
    mount(h(react.StrictMode, null, h("span", null, "inside")));
    assert.equal(root.innerHTML, "<span>inside</span>");
    mount(h(react.StrictMode, null));
    assert.equal(root.innerHTML, "");
  });

  test("a throwing component shows the red block in its place while its siblings render", async (t) => {
    const { h, mount, root } = await setup(t);
    const logged = t.mock.method(console, "error", () => {});
    const nameless = [function () { throw "plain failure"; }][0];
    function Broken() {
      throw new Error("boom");
    }
    mount(h("main", null, h("p", null, "before"), h(Broken), h(nameless), h("p", null, "after")));

    const [before, brokenBlock, namelessBlock, after] = root.firstChild.children;
    assert.deepEqual(texts([before, after]), ["before", "after"]);
    assert.equal(brokenBlock.tagName, "PRE");
    assert.match(brokenBlock.textContent, /^Render error in Broken: Error: boom\n/);
    assert.equal(namelessBlock.textContent, "Render error in component: plain failure");
    assert.equal(brokenBlock.style.whiteSpace, "pre-wrap");
    assert.match(brokenBlock.getAttribute("style"), /color: (#fca5a5|rgb\(252, 165, 165\))/);
    assert.deepEqual(logged.mock.calls[0].arguments.slice(0, 2), ["Component render error", "Broken"]);
  });

  // A hand-made list is counted after flattening, exactly like one made by createElement, so the
  // second item keeps its state whatever holes and nesting surround it.
  const handMadeLists = [
    ["a children prop", (h, items) => ({ type: "ul", props: { children: items } })],
    ["an array returned by a component", (h, items) => h(function List() { return items; })],
  ];
  for (const [name, wrap] of handMadeLists) {
    test(`${name} is opened and counted after flattening`, async (t) => {
      const { react, h, mount, root } = await setup(t);
      const setters = {};
      function Item({ label }) {
        const [count, setCount] = react.useState(0);
        setters[label] = setCount;
        return h("li", null, `${label}:${count}`);
      }
      const a = () => h(Item, { label: "a" });
      const b = () => h(Item, { label: "b" });
      const shapes = [
        () => [a(), [null, b()]],
        () => [[false, a()], undefined, [[b()]], true],
        () => [a(), b()],
      ];
      let setShape;
      mount(h(function Page() {
        const [shape, set] = react.useState(0);
        setShape = set;
        return wrap(h, shapes[shape]());
      }));
      setters.b(5);
      await settle();
      for (const shape of [1, 2]) {
        setShape(shape);
        await settle();
        assert.deepEqual(texts(root.querySelectorAll("li")), ["a:0", "b:5"], `shape ${shape}`);
      }
    });
  }
});

describe("hooks", () => {
  for (const [hook, message] of [
    ["useState", "useState called outside a component"],
    ["useEffect", "useEffect called outside a component"],
  ]) {
    test(`${hook} outside a component throws`, async (t) => {
      const { react, h, mount } = await setup(t);
      assert.throws(() => react[hook](() => {}), { message });
      // Also after a render has finished, e.g. from an event handler.
      mount(h(function Ok() { react.useState(0); return null; }));
      assert.throws(() => react[hook](() => {}), { message });
    });
  }

  test("the initial state may be a function, called on first use only", async (t) => {
    const { react, h, mount, root } = await setup(t);
    let calls = 0;
    let setValue;
    mount(h(function Lazy() {
      const [value, set] = react.useState(() => ++calls * 10);
      setValue = set;
      return String(value);
    }));
    setValue((previous) => previous + 1);
    await settle();
    assert.equal(root.textContent, "11");
    assert.equal(calls, 1);
  });

  for (const keyed of [true, false]) {
    test(`list items that swap ${keyed ? "keep" : "exchange"} their state ${keyed ? "with" : "without"} keys`, async (t) => {
      const { react, h, mount, root } = await setup(t);
      const setters = {};
      let setOrder;
      function Item({ label }) {
        const [count, setCount] = react.useState(0);
        setters[label] = setCount;
        return h("li", null, `${label}:${count}`);
      }
      function List() {
        const [order, set] = react.useState(["a", "b"]);
        setOrder = set;
        return h("ul", null, order.map((label) => h(Item, keyed ? { key: label, label } : { label })));
      }
      mount(h(List));
      setters.a(5);
      await settle();
      assert.deepEqual(texts(root.querySelectorAll("li")), ["a:5", "b:0"]);

      setOrder(["b", "a"]);
      await settle();
      assert.deepEqual(texts(root.querySelectorAll("li")), keyed ? ["b:0", "a:5"] : ["b:5", "a:0"]);
    });
  }

  test("state is found again when a component comes back at the same path", async (t) => {
    const { react, h, mount, root } = await setup(t);
    let setShown;
    let bump;
    function Counter() {
      const [count, setCount] = react.useState(0);
      bump = () => setCount((c) => c + 1);
      return h("b", null, String(count));
    }
    function Other() {
      const [label] = react.useState("other");
      return h("i", null, label);
    }
    function Page() {
      const [shown, set] = react.useState("counter");
      setShown = set;
      return h("div", null, shown === "counter" ? h(Counter, { key: "slot one" }) : h(Other, { key: "slot_one" }));
    }
    mount(h(Page));
    bump();
    bump();
    await settle();
    setShown("other");
    await settle();
    assert.equal(root.textContent, "other");
    setShown("counter");
    await settle();
    assert.equal(root.textContent, "2");
  });

  // Keys become path segments with every character outside A-Z, a-z, 0-9, "_", "." and "-"
  // replaced by "_" (per UTF-16 unit), so two keys share state exactly when they map alike.
  const keyCases = [
    ["a space and an underscore", "slot one", "slot_one", true],
    ["the allowed characters kept as they are", "a.b-c_D9", "a.b-c_D9", true],
    ["a dot is not an underscore", "a.b", "a_b", false],
    ["an accented letter", "caf\u00e9", "caf_", true],
    ["an emoji is two units", "\u{1F600}", "__", true],
    ["a number key", 7, "7", true],
  ];
  for (const [name, firstKey, secondKey, shared] of keyCases) {
    test(`keys: ${name} ${shared ? "share" : "do not share"} state`, async (t) => {
      const { react, h, mount, root } = await setup(t);
      let bump;
      let setKey;
      function Counter() {
        const [count, setCount] = react.useState(0);
        bump = () => setCount((c) => c + 1);
        return String(count);
      }
      mount(h(function Page() {
        const [key, set] = react.useState(firstKey);
        setKey = set;
        return h("div", null, h(Counter, { key }));
      }));
      bump();
      await settle();
      setKey(secondKey);
      await settle();
      assert.equal(root.textContent, shared ? "1" : "0");
    });
  }

  test("two state changes in one turn give one render", async (t) => {
    const { react, h, mount, root } = await setup(t);
    let renders = 0;
    let setA;
    let setB;
    mount(h(function Pair() {
      renders++;
      const [a, sa] = react.useState(0);
      const [b, sb] = react.useState(0);
      setA = sa;
      setB = sb;
      return `${a}/${b}`;
    }));
    setA(1);
    setB((b) => b + 1);
    setB((b) => b + 1);
    assert.equal(renders, 1, "nothing renders before the microtask");
    await settle();
    assert.equal(renders, 2);
    assert.equal(root.textContent, "1/2");
  });

  const sameValueCases = [
    ["NaN after NaN", NaN, NaN, false],
    ["-0 after +0", 0, -0, true],
    ["the same object", "shared", "shared", false],
    ["another string", "a", "b", true],
  ];
  for (const [name, initial, next, rerenders] of sameValueCases) {
    test(`setting ${name} ${rerenders ? "renders" : "does not render"}`, async (t) => {
      const { react, h, mount } = await setup(t);
      const shared = {};
      const resolve = (value) => (value === "shared" ? shared : value);
      let renders = 0;
      let set;
      mount(h(function Value() {
        renders++;
        [, set] = react.useState(resolve(initial));
        return null;
      }));
      set(resolve(next));
      await settle();
      assert.equal(renders, rerenders ? 2 : 1);
    });
  }
});

describe("effects", () => {
  test("run in a microtask after the render, with the new document in place", async (t) => {
    const { react, h, mount, root } = await setup(t);
    const seen = [];
    mount(h(function Probe() {
      react.useEffect(() => {
        seen.push(root.textContent);
      });
      return "mounted";
    }));
    assert.deepEqual(seen, []);
    await Promise.resolve();
    assert.deepEqual(seen, ["mounted"]);
  });

  test("with dependencies: cleanup before each re-run, nothing when they are unchanged", async (t) => {
    const { react, h, mount } = await setup(t);
    const log = [];
    let setValue;
    let setOther;
    mount(h(function Watch() {
      const [value, sv] = react.useState("a");
      const [, so] = react.useState(0);
      setValue = sv;
      setOther = so;
      react.useEffect(() => {
        log.push(`run ${value}`);
        return () => log.push(`clean ${value}`);
      }, [value]);
      react.useEffect(() => {
        log.push("every render");
      });
      return null;
    }));
    await settle();
    setOther(1);
    await settle();
    setValue("b");
    await settle();
    assert.deepEqual(log, ["run a", "every render", "every render", "clean a", "run b", "every render"]);
  });

  test("an empty list runs once per instance key, ever, even when the component comes back", async (t) => {
    const { react, h, mount } = await setup(t);
    const log = [];
    let setShown;
    function Once({ name }) {
      react.useEffect(() => {
        log.push(`run ${name}`);
        return () => log.push(`clean ${name}`);
      }, []);
      return name;
    }
    mount(h(function Page() {
      const [shown, set] = react.useState(true);
      setShown = set;
      return h("div", null, shown ? h(Once, { key: "first", name: "first" }) : null, h(Once, { key: "second", name: "second" }));
    }));
    for (const shown of [false, true, false, true]) {
      setShown(shown);
      await settle();
    }
    assert.deepEqual(log, ["run first", "run second"]);
  });

  test("a failing effect is logged and the others still run", async (t) => {
    const { react, h, mount } = await setup(t);
    const logged = t.mock.method(console, "error", () => {});
    let ran = false;
    mount(h(function Effects() {
      react.useEffect(() => {
        throw new Error("effect broke");
      }, []);
      react.useEffect(() => {
        ran = true;
      }, []);
      return null;
    }));
    await settle();
    assert.equal(ran, true);
    assert.equal(logged.mock.calls[0].arguments[0], "Effect error");
  });

  test("an effect that sets state renders again after the flush", async (t) => {
    const { react, h, mount, root } = await setup(t);
    mount(h(function Loader() {
      const [status, setStatus] = react.useState("loading");
      react.useEffect(() => setStatus("ready"), []);
      return status;
    }));
    assert.equal(root.textContent, "loading");
    await settle();
    assert.equal(root.textContent, "ready");
  });
});

describe("props", () => {
  const cases = [
    ["className sets class", "div", { className: "a b" }, (el) => el.getAttribute("class") === "a b"],
    ["className null gives an empty class", "div", { className: null }, (el) => el.getAttribute("class") === ""],
    ["htmlFor sets for", "label", { htmlFor: "name" }, (el) => el.getAttribute("for") === "name"],
    ["style entries as text, numbers without unit", "div", { style: { color: "red", zIndex: 3, width: 12 } },
      (el) => el.style.color === "red" && el.style.zIndex === "3" && el.style.width === ""],
    ["value null gives empty text", "input", { value: null }, (el) => el.value === ""],
    ["defaultValue presets the value", "input", { defaultValue: "preset" }, (el) => el.value === "preset"],
    ["boolean properties", "input", { type: "checkbox", checked: 1, disabled: 0, required: true },
      (el) => el.checked === true && el.disabled === false && el.required === true],
    ["download true gives an empty attribute", "a", { download: true }, (el) => el.getAttribute("download") === ""],
    ["download with a name", "a", { download: "sheet.pdf" }, (el) => el.getAttribute("download") === "sheet.pdf"],
    ["download false gives none", "a", { download: false }, (el) => !el.hasAttribute("download")],
    ["numeric properties", "td", { colSpan: "3", tabIndex: 2 }, (el) => el.colSpan === 3 && el.tabIndex === 2],
    ["other attributes: true empty, false and null skipped", "div", { "data-on": true, "data-off": false, title: null, "aria-level": 2 },
      (el) => el.getAttribute("data-on") === "" && !el.hasAttribute("data-off") && !el.hasAttribute("title") && el.getAttribute("aria-level") === "2"],
    ["children, key and ref are not attributes", "div", { key: "k", ref: {} }, (el) => el.attributes.length === 0],
  ];
  for (const [name, tag, props, check] of cases) {
    test(name, async (t) => {
      const { h, mount, root } = await setup(t);
      mount(h(tag, props));
      assert.ok(check(root.firstChild), root.innerHTML);
    });
  }

  test("a select takes its value once its options exist", async (t) => {
    const { h, mount, root } = await setup(t);
    mount(h("select", { value: "b" }, h("option", { value: "a" }, "A"), h("option", { value: "b" }, "B")));
    assert.equal(root.firstChild.value, "b");
  });

  test("on* functions become listeners; onChange follows input events", async (t) => {
    const { h, mount, root, window } = await setup(t);
    const events = [];
    mount(h("input", {
      onChange: () => events.push("change prop"),
      onClick: () => events.push("click"),
      onKeyDown: () => events.push("keydown"),
    }));
    const input = root.firstChild;
    for (const type of ["input", "change", "click", "keydown"]) input.dispatchEvent(new window.Event(type));
    assert.deepEqual(events, ["change prop", "click", "keydown"]);
  });

  test("autoFocus focuses the element after a zero-delay timer", async (t) => {
    const { h, mount, root, document } = await setup(t);
    mount(h("input", { autoFocus: true }));
    assert.notEqual(document.activeElement, root.firstChild);
    await settle();
    assert.equal(document.activeElement, root.firstChild);
  });
});

describe("interface state across re-renders", () => {
  async function mountForm(t) {
    const env = await setup(t);
    const { react, h, mount } = env;
    let setInputId;
    mount(h(function Form() {
      const [text, setText] = react.useState("hello");
      const [inputId, setId] = react.useState("name");
      setInputId = setId;
      return h("form", null,
        h("p", null, text),
        h("input", { id: inputId, value: text, onChange: (event) => setText(event.target.value) }),
        h("div", { className: "list" }, h("p", null, "long content")));
    }));
    return { ...env, setInputId: (id) => setInputId(id) };
  }

  function type(window, input, value, caret) {
    input.value = value;
    input.setSelectionRange(caret, caret);
    input.dispatchEvent(new window.Event("input", { bubbles: true }));
  }

  test("typing into a controlled field keeps focus and caret on the rebuilt field", async (t) => {
    const { root, document, window } = await mountForm(t);
    const first = root.querySelector("#name");
    first.focus();
    type(window, first, "helXlo", 4);
    await settle();
    const second = root.querySelector("#name");
    assert.notEqual(second, first, "the field is rebuilt");
    assert.equal(document.activeElement, second);
    assert.deepEqual([second.value, second.selectionStart, second.selectionEnd], ["helXlo", 4, 4]);
    assert.equal(root.querySelector("p").textContent, "helXlo");

    type(window, second, "heYlXlo", 3);
    await settle();
    assert.equal(document.activeElement, root.querySelector("#name"));
    assert.equal(root.querySelector("#name").selectionStart, 3);
  });

  test("focus is not given to a different field at the same position", async (t) => {
    const { root, document, setInputId } = await mountForm(t);
    root.querySelector("#name").focus();
    setInputId("email");
    await settle();
    assert.notEqual(document.activeElement, root.querySelector("#email"));
  });

  test("scroll offsets come back on the element at the same position", async (t) => {
    const { root, setInputId } = await mountForm(t);
    root.querySelector(".list").scrollTop = 40;
    root.querySelector(".list").scrollLeft = 7;
    setInputId("other");
    await settle();
    const list = root.querySelector(".list");
    assert.deepEqual([list.scrollTop, list.scrollLeft], [40, 7]);
  });

  // No scroll event reaches anyone between the scroll and the render here, in a browser either.
  test("an offset set by an effect that then changes state comes back on the next render", async (t) => {
    const { react, h, mount, root } = await setup(t);
    mount(h(function Log() {
      const [lines, setLines] = react.useState(["first"]);
      react.useEffect(() => {
        root.querySelector(".log").scrollTop = 120;
        setLines((old) => [...old, "second"]);
      }, []);
      return h("div", { className: "log" }, lines.map((line) => h("p", { key: line }, line)));
    }));
    await settle();
    assert.equal(root.textContent, "firstsecond");
    assert.equal(root.querySelector(".log").scrollTop, 120);
  });
});

describe("react-dom/client", () => {
  test("createRoot renders into the element and unmount empties it for good", async (t) => {
    const { root } = await setup(t);
    const [client, react] = await importFresh("react-dom/client", "react");
    const h = react.createElement;
    let setCount;
    const app = client.createRoot(root);
    app.render(h(function Counter() {
      const [count, set] = react.useState(0);
      setCount = set;
      return h("b", null, String(count));
    }));
    assert.equal(root.innerHTML, "<b>0</b>");
    app.unmount();
    setCount(1);
    await settle();
    assert.equal(root.innerHTML, "");
  });
});
