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
    let setInputTag;
    mount(h(function Form() {
      const [text, setText] = react.useState("hello");
      const [inputId, setId] = react.useState("name");
      const [tag, setTag] = react.useState("input");
      setInputId = setId;
      setInputTag = setTag;
      return h("form", null,
        h("p", null, text),
        h(tag, { id: inputId, value: text, onChange: (event) => setText(event.target.value) }),
        h("div", { className: "list" }, h("p", null, "long content")));
    }));
    return { ...env, setInputId: (id) => setInputId(id), setInputTag: (tag) => setInputTag(tag) };
  }

  function type(window, input, value, caret) {
    input.value = value;
    input.setSelectionRange(caret, caret);
    input.dispatchEvent(new window.Event("input", { bubbles: true }));
  }

  test("typing into a controlled field keeps the same field, its focus and caret, with no restore call", async (t) => {
    const { root, document, window } = await mountForm(t);
    const field = root.querySelector("#name");
    field.focus();
    const focusCalls = t.mock.method(field, "focus");
    const selectionCalls = t.mock.method(field, "setSelectionRange");
    const valueWrites = [];
    const valueProperty = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value")
      ?? Object.getOwnPropertyDescriptor(window.HTMLInputElement.prototype, "value");
    Object.defineProperty(field, "value", {
      configurable: true,
      get() { return valueProperty.get.call(this); },
      set(value) { valueWrites.push(value); valueProperty.set.call(this, value); },
    });

    type(window, field, "helXlo", 4);
    valueWrites.length = 0;
    selectionCalls.mock.resetCalls();
    await settle();
    assert.equal(root.querySelector("#name"), field, "the field is kept");
    assert.equal(document.activeElement, field);
    assert.deepEqual([field.value, field.selectionStart, field.selectionEnd], ["helXlo", 4, 4]);
    assert.equal(root.querySelector("p").textContent, "helXlo");
    assert.deepEqual(valueWrites, [], "an unchanged value is not written back");
    assert.equal(focusCalls.mock.callCount(), 0);
    assert.equal(selectionCalls.mock.callCount(), 0);
  });

  test("a replaced field gets the focus back only when tag, type, id and name still match", async (t) => {
    const { root, document, setInputId, setInputTag } = await mountForm(t);
    const field = root.querySelector("#name");
    field.focus();
    field.setSelectionRange(2, 3);
    setInputTag("textarea");
    await settle();
    assert.notEqual(document.activeElement, root.querySelector("#name"), "another tag at the same position");

    setInputTag("input");
    await settle();
    root.querySelector("#name").focus();
    setInputId("email");
    await settle();
    assert.equal(document.activeElement, root.querySelector("#email"), "a kept field keeps its focus whatever its id");
  });

  test("a replaced field of the same kind at the same position takes focus and selection", async (t) => {
    const { react, h, mount, root, document } = await setup(t);
    let setVersion;
    mount(h(function Form() {
      const [version, set] = react.useState(1);
      setVersion = set;
      return h("div", null, h("input", { key: `v${version}`, id: "name", defaultValue: "abcdef" }));
    }));
    const first = root.querySelector("input");
    first.focus();
    first.setSelectionRange(1, 4);
    setVersion(2);
    await settle();
    const second = root.querySelector("input");
    assert.notEqual(second, first);
    assert.equal(document.activeElement, second);
    assert.deepEqual([second.selectionStart, second.selectionEnd], [1, 4]);
  });

  test("scroll offsets stay on a kept element and come back on a replaced one", async (t) => {
    const { react, h, mount, root, window } = await setup(t);
    let setTag;
    let setLabel;
    mount(h(function Page() {
      const [tag, st] = react.useState("div");
      const [label, sl] = react.useState("a");
      setTag = st;
      setLabel = sl;
      return h("main", null, h(tag, { className: "list" }, h("p", null, label)));
    }));
    const list = root.querySelector(".list");
    list.scrollTop = 40;
    list.scrollLeft = 7;
    list.dispatchEvent(new window.Event("scroll"));
    setLabel("b");
    await settle();
    assert.equal(root.querySelector(".list"), list);
    assert.deepEqual([list.scrollTop, list.scrollLeft], [40, 7]);

    setTag("section");
    await settle();
    const replaced = root.querySelector(".list");
    assert.equal(replaced.tagName, "SECTION");
    assert.deepEqual([replaced.scrollTop, replaced.scrollLeft], [40, 7]);
  });

  // No scroll event reaches anyone between the scroll and the render here, in a browser either.
  test("an offset set by an effect that then changes state is still there after the next render", async (t) => {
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

// Each case renders `first`, notes the nodes, renders `second` and checks what was kept.
describe("reconciliation with the document", () => {
  async function rerender(t, first, second) {
    const env = await setup(t);
    const { react, h, mount, root } = env;
    let show;
    mount(h(function Page() {
      const [view, set] = react.useState({ render: first });
      show = set;
      return view.render(h, react);
    }));
    const before = [...root.querySelectorAll("*")];
    const byId = (list, id) => list.find((element) => element.id === id);
    return {
      ...env,
      before: (id) => byId(before, id),
      after: (id) => root.querySelector(`#${id}`),
      async next(render = second) {
        show({ render });
        await settle();
      },
    };
  }

  const kept = (ids) => (env) => ids.every((id) => env.before(id) === env.after(id));
  const replaced = (ids) => (env) => ids.every((id) => env.before(id) && env.after(id) && env.before(id) !== env.after(id));
  function Shown({ children }) { return children; }
  function Other({ children }) { return children; }

  const cases = [
    ["the same tag at the same path is kept",
      (h) => h("div", { id: "outer", title: "a" }, h("span", { id: "inner" }, "x")),
      (h) => h("div", { id: "outer", title: "b" }, h("span", { id: "inner" }, "y")),
      kept(["outer", "inner"])],
    ["a different tag replaces the subtree",
      (h) => h("div", null, h("span", { id: "node" }, h("b", { id: "deep" }))),
      (h) => h("div", null, h("em", { id: "node" }, h("b", { id: "deep" }))),
      (env) => replaced(["node", "deep"])(env) && env.after("node").tagName === "EM"],
    ["a different component function replaces what it rendered",
      (h) => h("div", null, h(Shown, null, h("p", { id: "node" }, "same"))),
      (h) => h("div", null, h(Other, null, h("p", { id: "node" }, "same"))),
      replaced(["node"])],
    ["a changed key replaces the node",
      (h) => h("ul", null, h("li", { key: "a", id: "node" })),
      (h) => h("ul", null, h("li", { key: "b", id: "node" })),
      replaced(["node"])],
    ["fragments and arrays at the same path keep their nodes",
      (h, react) => h("div", null, h(react.Fragment, null, h("i", { id: "f1" }), [h("b", { id: "a1" }), "t"])),
      (h, react) => h("div", null, h(react.Fragment, null, h("i", { id: "f1" }), [h("b", { id: "a1" }), "u", h("s", { id: "a2" })])),
      (env) => kept(["f1", "a1"])(env) && env.root.textContent === "u"],
    ["an array becoming a fragment is a new subtree",
      (h) => h("div", null, [h("i", { id: "node" })]),
      (h, react) => h("div", null, h(react.Fragment, null, h("i", { id: "node" }))),
      replaced(["node"])],
    ["a prop going undefined removes its attribute, className and htmlFor included",
      (h) => h("label", { id: "node", title: "t", "data-x": "1", className: "c", htmlFor: "f", tabIndex: 0 }),
      (h) => h("label", { id: "node", title: undefined }),
      (env) => ["title", "data-x", "class", "for", "tabindex"].every((name) => !env.after("node").hasAttribute(name))],
    ["a removed style key is cleared, a changed one updated",
      (h) => h("div", { id: "node", style: { color: "red", width: "10px" } }),
      (h) => h("div", { id: "node", style: { width: "20px" } }),
      (env) => env.after("node").style.color === "" && env.after("node").style.width === "20px"],
    ["a style object removed clears every entry",
      (h) => h("div", { id: "node", style: { color: "red" } }),
      (h) => h("div", { id: "node" }),
      (env) => env.after("node").style.color === ""],
    ["text nodes are updated in place",
      (h) => h("p", { id: "node" }, "a", h("b", null, "1"), "c"),
      (h) => h("p", { id: "node" }, "A", h("b", null, "2"), "c"),
      (env) => kept(["node"])(env) && env.after("node").textContent === "A2c"],
    ["a lone text child turns into elements and back",
      (h) => h("p", { id: "node" }, "plain"),
      (h) => h("p", { id: "node" }, h("b", { id: "bold" }, "rich")),
      (env) => kept(["node"])(env) && env.after("node").innerHTML === '<b id="bold">rich</b>'],
  ];
  for (const [name, first, second, check] of cases) {
    test(name, async (t) => {
      const env = await rerender(t, first, second);
      await env.next();
      assert.ok(check(env), env.root.innerHTML);
    });
  }

  test("a keyed reorder moves the nodes and keeps each row's typed text", async (t) => {
    const rows = (order) => (h) => h("ul", null, order.map((id) => h("li", { key: id, id }, h("input", { id: `${id}-field` }))));
    const env = await rerender(t, rows(["a", "b", "c"]));
    for (const id of ["a", "b", "c"]) env.after(`${id}-field`).value = `typed ${id}`;
    await env.next(rows(["c", "a", "b"]));
    assert.deepEqual([...env.root.querySelectorAll("li")].map((li) => li.id), ["c", "a", "b"]);
    assert.ok(kept(["a", "b", "c"])(env));
    assert.deepEqual(["a", "b", "c"].map((id) => env.after(`${id}-field`).value), ["typed a", "typed b", "typed c"]);
    await env.next(rows(["b", "x"]));
    assert.deepEqual([...env.root.querySelectorAll("li")].map((li) => li.id), ["b", "x"]);
    assert.equal(env.after("b-field").value, "typed b");
  });

  test("a changed handler calls the new closure with no listener calls; a removed one no longer fires", async (t) => {
    const calls = [];
    const button = (props) => (h) => h("button", { id: "node", ...props });
    const env = await rerender(t, button({ onClick: () => calls.push("first") }));
    const node = env.after("node");
    const added = t.mock.method(node, "addEventListener");
    const removed = t.mock.method(node, "removeEventListener");
    await env.next(button({ onClick: () => calls.push("second") }));
    assert.equal(added.mock.callCount() + removed.mock.callCount(), 0);
    node.click();
    await env.next(button({}));
    node.click();
    await env.next(button({ onClick: () => calls.push("third") }));
    node.click();
    assert.deepEqual(calls, ["second", "third"]);
  });

  test("a controlled checkbox and select follow their props, not the player's last click", async (t) => {
    const form = (checked, choice) => (h) => h("div", null,
      h("input", { id: "box", type: "checkbox", checked }),
      h("select", { id: "menu", value: choice }, ["a", "b", "c"].map((v) => h("option", { key: v, value: v }, v))));
    const env = await rerender(t, form(true, "b"));
    const box = env.after("box");
    const menu = env.after("menu");
    assert.deepEqual([box.checked, menu.value], [true, "b"]);
    box.checked = false;
    menu.value = "c";
    await env.next(form(true, "b"));
    assert.deepEqual([box.checked, menu.value], [true, "b"], "a render puts the state back");
    await env.next(form(false, "a"));
    assert.deepEqual([box.checked, menu.value], [false, "a"]);
    assert.ok(kept(["box", "menu"])(env));
  });

  test("an uncontrolled field keeps what was typed; its default applies again only when it changes", async (t) => {
    const field = (preset, label) => (h) => h("div", null, h("p", null, label), h("input", { id: "node", defaultValue: preset }));
    const env = await rerender(t, field("one", "a"));
    env.after("node").value = "typed";
    await env.next(field("one", "b"));
    assert.equal(env.after("node").value, "typed");
    await env.next(field("two", "b"));
    assert.equal(env.after("node").value, "two");
  });

  test("a component recovers from the render-error block on the next render", async (t) => {
    t.mock.method(console, "error", () => {});
    let fail = true;
    let h;
    function Flaky() {
      if (fail) throw new Error("not yet");
      return h("p", { id: "node" }, "ready");
    }
    const page = (create) => {
      h = create;
      return h("main", { id: "main" }, h(Flaky), h("p", { id: "sibling" }, "stays"));
    };
    const env = await rerender(t, page);
    assert.match(env.root.textContent, /Render error in Flaky/);
    fail = false;
    await env.next(page);
    assert.equal(env.after("node").textContent, "ready");
    assert.ok(kept(["main", "sibling"])(env));
    assert.doesNotMatch(env.root.textContent, /Render error/);
  });

  test("autoFocus focuses when the element appears or the prop turns on, not on every render", async (t) => {
    const field = (autoFocus, label) => (h) => h("div", null, h("p", null, label), h("input", { id: "node", autoFocus }));
    const env = await rerender(t, field(false, "a"));
    await settle();
    const focus = t.mock.method(env.after("node"), "focus");
    await env.next(field(true, "a"));
    await env.next(field(true, "b"));
    await settle();
    assert.equal(focus.mock.callCount(), 1);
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
