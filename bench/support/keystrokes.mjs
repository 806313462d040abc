// Main-thread cost of one keystroke, read from Chromium's own performance counters: the
// TaskDuration (all tasks of the page's main thread: script, style, layout, paint) that one key
// press adds until the next frame has been drawn. The same measure is taken on a bare input on an
// empty page and on the same tree rendered by React 18, so the ratios carry the meaning.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { createRequire } from "node:module";
import { summary } from "./stats.mjs";
import { APP_ENTRY } from "../../tests/e2e/support/host.mjs";
import { actCosts } from "./clicks.mjs";

// The packages export no path to their browser builds, so they are found beside package.json.
const require = createRequire(import.meta.url);
const packageFolder = (name) => dirname(require.resolve(`${name}/package.json`));
const REACT_FILES = {
  "/__bench/react.js": join(packageFolder("react"), "umd", "react.production.min.js"),
  "/__bench/react-dom.js": join(packageFolder("react-dom"), "umd", "react-dom.production.min.js"),
};

// A character and a Backspace by turns: every key changes the field, and a filtered list never
// runs empty.
export function keySequence(count, character = "e") {
  return Array.from({ length: count }, (_, i) => (i % 2 === 0 ? character : "Backspace"));
}

/** Per-key costs in ms (task, script, style, layout) typing `keys` into the focused `selector`. */
export async function keystrokeCosts(page, selector, keys, warmup = 6) {
  await page.focus(selector);
  return actCosts(page, keys.length, (i) => page.keyboard.press(keys[i % keys.length]), undefined, warmup);
}

/**
 * The same measure on the page's own tree turned into inert HTML (no runtime, no listeners): what
 * the browser alone pays to draw a key in that page. Replaces the page's elements, so run it last.
 */
export async function staticCopyCosts(page, rootSelector, typedSelector, keys) {
  await page.evaluate((selector) => {
    const root = document.querySelector(selector);
    const template = document.createElement("template");
    template.innerHTML = root.innerHTML;
    root.replaceChildren(template.content);
  }, rootSelector);
  return keystrokeCosts(page, typedSelector, keys);
}

/** The same measure on an empty page holding one input. */
export async function bareInputCosts(browser, keys) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.setContent('<!doctype html><html><body><input id="bare"></body></html>');
  const samples = await keystrokeCosts(page, "#bare", keys);
  await context.close();
  return samples;
}

// In the page: the subtree under `rootSelector` as plain [tag, attributes, children, typed]
// records, `typed` marking the element that matches `typedSelector`.
function snapshotInPage([rootSelector, typedSelector]) {
  const snap = (node) => {
    if (node.nodeType === 3) return node.data;
    if (node.nodeType !== 1) return null;
    const attributes = {};
    for (const attribute of node.attributes) attributes[attribute.name] = attribute.value;
    const children = [];
    for (const child of node.childNodes) {
      const item = snap(child);
      if (item !== null && item !== "") children.push(item);
    }
    return [node.tagName.toLowerCase(), attributes, children, node.matches(typedSelector)];
  };
  const root = document.querySelector(rootSelector);
  return [...root.childNodes].map(snap).filter((item) => item !== null);
}

export function snapshotTree(page, rootSelector, typedSelector) {
  return page.evaluate(snapshotInPage, [rootSelector, typedSelector]);
}

// Served as the page's application module: renders the snapshot with React 18 (production),
// every element made anew from the root on every key, the typed field controlled by root state.
const REACT_PAGE_MODULE = String.raw`
const load = (src) => new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = src;
  script.onload = resolve;
  script.onerror = reject;
  document.head.appendChild(script);
});
await load("/__bench/react.js");
await load("/__bench/react-dom.js");
const { createElement: h, useState } = window.React;
const snapshot = window.__benchSnapshot;
const RENAMED = { class: "className", for: "htmlFor", tabindex: "tabIndex", readonly: "readOnly", colspan: "colSpan", rowspan: "rowSpan", maxlength: "maxLength" };
const BOOLEAN = new Set(["disabled", "hidden", "multiple", "required", "readOnly"]);
const noop = () => {};
const camel = (name) => name.startsWith("--") ? name : name.replace(/^-webkit-/, "Webkit-").replace(/-([a-z])/g, (_, c) => c.toUpperCase());
function styleObject(text) {
  const style = {};
  for (const part of text.split(";")) {
    const colon = part.indexOf(":");
    if (colon > 0) style[camel(part.slice(0, colon).trim())] = part.slice(colon + 1).trim();
  }
  return style;
}
function propsOf(tag, attributes, typed, text, setText) {
  const props = {};
  for (const [name, value] of Object.entries(attributes)) {
    const prop = RENAMED[name] || name;
    if (prop === "style") props.style = styleObject(value);
    else if (BOOLEAN.has(prop)) props[prop] = true;
    else if (prop === "value") props.defaultValue = value;
    else if (prop === "checked") props.defaultChecked = true;
    else if (prop === "selected" || prop === "autofocus") continue;
    else props[prop] = value;
  }
  if (tag === "button" || tag === "a") props.onClick = noop;
  if (typed) {
    delete props.defaultValue;
    props.value = text;
    props.onChange = (event) => setText(event.target.value);
  } else if (tag === "input" || tag === "select" || tag === "textarea") {
    props.onChange = noop;
  }
  return props;
}
function build(node, key, text, setText) {
  if (typeof node === "string") return node;
  const [tag, attributes, children, typed] = node;
  const props = propsOf(tag, attributes, typed, text, setText);
  props.key = key;
  if (tag === "textarea" || tag === "input") return h(tag, props);
  return h(tag, props, ...children.map((child, i) => build(child, i, text, setText)));
}
function initialText(nodes) {
  for (const node of nodes) {
    if (typeof node === "string") continue;
    if (node[3]) return node[1].value || "";
    const inner = initialText(node[2]);
    if (inner !== null) return inner;
  }
  return null;
}
function App() {
  const [text, setText] = useState(() => initialText(snapshot) || "");
  return snapshot.map((node, i) => build(node, i, text, setText));
}
window.ReactDOM.createRoot(document.getElementById("root")).render(h(App));
window.__benchReady = true;
`;

/**
 * The same measure on `snapshot` rendered by React 18 in the companion's own page (its styles
 * and layout), opened from `url`; `typedSelector` finds the field to type into.
 */
export async function reactCosts(browser, url, snapshot, typedSelector, keys, viewport) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.addInitScript((tree) => { window.__benchSnapshot = tree; }, snapshot);
  await page.route((address) => address.pathname === APP_ENTRY, (route) =>
    route.fulfill({ contentType: "text/javascript", body: REACT_PAGE_MODULE }));
  await page.route((address) => Object.hasOwn(REACT_FILES, address.pathname), (route) =>
    route.fulfill({ contentType: "text/javascript", body: readFileSync(REACT_FILES[new URL(route.request().url()).pathname]) }));
  await page.goto(url);
  await page.waitForFunction(() => window.__benchReady === true && document.querySelector("#root").childElementCount > 0);
  await page.waitForTimeout(200);
  const elements = await page.evaluate(() => document.getElementById("root").getElementsByTagName("*").length);
  const samples = await keystrokeCosts(page, typedSelector, keys);
  await context.close();
  return { samples, elements };
}

/** Report lines for a set of keystroke runs: { label: samples }, ratios against `baseline`. */
export function keystrokeLines(runs, baselineLabel) {
  const base = summary(runs[baselineLabel].task).median;
  return Object.entries(runs).map(([label, samples]) => {
    const task = summary(samples.task);
    const part = (name) => summary(samples[name]).median.toFixed(2);
    return `${label.padEnd(34)} median ${task.median.toFixed(2)} ms, p95 ${task.p95.toFixed(2)} ms ` +
      `(script ${part("script")}, style ${part("style")}, layout ${part("layout")}); ${(task.median / base).toFixed(2)}x the bare input`;
  });
}
