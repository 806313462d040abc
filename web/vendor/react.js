// The component runtime behind every screen: element descriptions, two hooks and one root.
// Every state change rebuilds the whole tree under the root; there is no diffing. Identity
// across renders comes from instance paths, so state lives in flat stores keyed by path.

export const Fragment = Symbol("Fragment");

const FOCUSABLE_TAGS = new Set(["INPUT", "TEXTAREA", "SELECT"]);
const BOOLEAN_PROPS = new Set(["checked", "selected", "disabled", "multiple", "readOnly", "required"]);
const NUMERIC_PROPS = new Set(["tabIndex", "colSpan", "rowSpan"]);
const UNSAFE_SEGMENT_CHARS = /[^A-Za-z0-9_.-]/g;
const NO_PROPS = Object.freeze({});
const hasOwn = (object, name) => Object.prototype.hasOwnProperty.call(object, name);

let rootElement = null;
let rootDescription = null;
let renderScheduled = false;

// The component being rendered; null outside a component call.
let currentInstanceKey = null;
let hookIndex = 0;

// Never pruned: a component that comes back at the same path finds its state again.
const stateStore = new Map();
const effectStore = new Map();
let pendingEffects = [];

function isHole(item) {
  return item === undefined || item === null || item === true || item === false;
}

function flattenInto(items, out) {
  for (let i = 0; i < items.length; i++) {
    const item = items[i];
    if (Array.isArray(item)) flattenInto(item, out);
    else if (!isHole(item)) out.push(item);
  }
  return out;
}

// Lists made by createElement are flat already, so they are used as they are; only hand-made
// ones are copied while opening nested arrays and dropping holes.
function flatChildren(items) {
  for (let i = 0; i < items.length; i++) {
    const item = items[i];
    if (Array.isArray(item) || isHole(item)) return flattenInto(items, []);
  }
  return items;
}

function storeChildren(props, flat) {
  if (flat.length === 1) props.children = flat[0];
  else if (flat.length > 1) props.children = flat;
}

export function createElement(type, props, ...children) {
  const copied = props ? Object.assign({}, props) : {};
  if (children.length === 1) {
    const only = children[0];
    if (Array.isArray(only)) storeChildren(copied, flattenInto(only, []));
    else if (!isHole(only)) copied.children = only;
  } else if (children.length > 1) {
    storeChildren(copied, flattenInto(children, []));
  }
  return { type, props: copied };
}

export function StrictMode(props) {
  return props.children === undefined ? null : props.children;
}

function scheduleRender() {
  if (renderScheduled) return;
  renderScheduled = true;
  queueMicrotask(() => {
    renderScheduled = false;
    renderRoot();
  });
}

export function useState(initial) {
  if (currentInstanceKey === null) throw new Error("useState called outside a component");
  const key = currentInstanceKey + ":s:" + hookIndex++;
  if (!stateStore.has(key)) stateStore.set(key, typeof initial === "function" ? initial() : initial);
  const setValue = (next) => {
    const previous = stateStore.get(key);
    const value = typeof next === "function" ? next(previous) : next;
    if (Object.is(value, previous)) return;
    stateStore.set(key, value);
    scheduleRender();
  };
  return [stateStore.get(key), setValue];
}

function dependenciesChanged(stored, next) {
  if (!Array.isArray(next) || !Array.isArray(stored) || stored.length !== next.length) return true;
  for (let i = 0; i < next.length; i++) {
    if (!Object.is(stored[i], next[i])) return true;
  }
  return false;
}

export function useEffect(effect, dependencies) {
  if (currentInstanceKey === null) throw new Error("useEffect called outside a component");
  const key = currentInstanceKey + ":e:" + hookIndex++;
  const stored = effectStore.get(key);
  if (!stored || dependenciesChanged(stored.dependencies, dependencies)) {
    pendingEffects.push({ key, effect, dependencies });
  }
}

function flushEffects() {
  const queue = pendingEffects;
  pendingEffects = [];
  for (const { key, effect, dependencies } of queue) {
    const stored = effectStore.get(key);
    if (stored && stored.cleanup) {
      try {
        stored.cleanup();
      } catch (error) {
        console.warn("Effect cleanup error", error);
      }
    }
    let cleanup;
    try {
      const result = effect();
      if (typeof result === "function") cleanup = result;
    } catch (error) {
      console.error("Effect error", error);
    }
    effectStore.set(key, { dependencies, cleanup });
  }
}

function isSafeSegmentChar(code) {
  return (code >= 97 && code <= 122) || (code >= 65 && code <= 90) || (code >= 48 && code <= 57) || code === 95 || code === 46 || code === 45;
}

// Keys are nearly always safe already; only the others pay for the replace.
function safeSegment(text) {
  for (let i = 0; i < text.length; i++) {
    if (!isSafeSegmentChar(text.charCodeAt(i))) return text.replace(UNSAFE_SEGMENT_CHARS, "_");
  }
  return text;
}

function childSegment(child, index) {
  const key = child !== null && typeof child === "object" && child.props ? child.props.key : undefined;
  if (key === undefined || key === null) return String(index);
  return safeSegment(String(key));
}

function isDomNode(value) {
  return value !== null && typeof value === "object" && typeof value.nodeType === "number" && typeof value.cloneNode === "function";
}

function renderErrorBlock(doc, name, error) {
  const block = doc.createElement("pre");
  block.style.color = "#fca5a5";
  block.style.whiteSpace = "pre-wrap";
  const detail = error && error.stack ? error.stack : error;
  block.textContent = "Render error in " + name + ": " + String(detail);
  return block;
}

function renderComponent(doc, component, props, path) {
  const savedKey = currentInstanceKey;
  const savedIndex = hookIndex;
  currentInstanceKey = path + ":" + (component.name || "Anonymous");
  hookIndex = 0;
  let output;
  try {
    output = component(props || {});
  } catch (error) {
    const name = component.name || "component";
    console.error("Component render error", name, error);
    output = renderErrorBlock(doc, name, error);
  } finally {
    currentInstanceKey = savedKey;
    hookIndex = savedIndex;
  }
  return isDomNode(output) ? output : renderDescription(doc, output, path + ".c");
}

function appendChildren(doc, parent, children, path) {
  for (let i = 0; i < children.length; i++) {
    const child = children[i];
    parent.appendChild(renderDescription(doc, child, path + "." + childSegment(child, i)));
  }
}

// Prop name to event name, e.g. "onClick" to "click". onChange follows every keystroke, like
// the screens expect. Prop names come from code, so the table stays small.
const eventNames = new Map([["onChange", "input"]]);

function eventNameOf(propName) {
  let eventName = eventNames.get(propName);
  if (eventName === undefined) {
    eventName = propName.slice(2).toLowerCase();
    eventNames.set(propName, eventName);
  }
  return eventName;
}

function applyStyle(element, value) {
  const style = element.style;
  const properties = Object.keys(value);
  for (let i = 0; i < properties.length; i++) {
    const entry = value[properties[i]];
    try {
      style[properties[i]] = entry === undefined || entry === null ? "" : String(entry);
    } catch {
      // An unknown or read-only style property is left alone.
    }
  }
}

function applyProps(element, props) {
  const names = Object.keys(props);
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    const value = props[name];
    if (name === "children") continue;
    if (name === "className") {
      element.setAttribute("class", value === undefined || value === null || value === false ? "" : String(value));
    } else if (name === "key" || name === "ref") {
      continue;
    } else if (typeof value === "function" && name.length > 2 && name.startsWith("on")) {
      element.addEventListener(eventNameOf(name), value);
    } else if (name === "style" && value !== null && typeof value === "object") {
      applyStyle(element, value);
    } else if (name === "htmlFor") {
      if (value !== undefined && value !== null && value !== false) element.setAttribute("for", String(value));
    } else if (name === "value" || name === "defaultValue") {
      element.value = value === undefined || value === null ? "" : value;
    } else if (BOOLEAN_PROPS.has(name)) {
      element[name] = Boolean(value);
    } else if (name === "autoFocus") {
      if (value) setTimeout(() => element.focus(), 0);
    } else if (name === "download") {
      if (value !== false && value !== undefined && value !== null) {
        element.setAttribute("download", value === true ? "" : String(value));
      }
    } else if (NUMERIC_PROPS.has(name)) {
      if (value !== undefined && value !== null) element[name] = Number(value);
    } else if (value !== false && value !== undefined && value !== null) {
      try {
        element.setAttribute(name, value === true ? "" : String(value));
      } catch {
        // Names that are not valid attribute names are skipped.
      }
    }
  }
}

function renderTag(doc, tag, props, path) {
  const element = doc.createElement(tag);
  applyProps(element, props);
  const children = props.children;
  if (Array.isArray(children)) {
    appendChildren(doc, element, flatChildren(children), path);
  } else if ((typeof children === "string" && children !== "") || typeof children === "number") {
    // One text child, without a separate node creation and append.
    element.textContent = children;
  } else if (children !== undefined && children !== null && children !== true && children !== false) {
    element.appendChild(renderDescription(doc, children, path + "." + childSegment(children, 0)));
  }
  // A select only takes its value once its options exist.
  if (hasOwn(props, "value")) {
    element.value = props.value === undefined || props.value === null ? "" : props.value;
  } else if (hasOwn(props, "defaultValue")) {
    element.value = props.defaultValue === undefined || props.defaultValue === null ? "" : props.defaultValue;
  }
  return element;
}

function renderDescription(doc, description, path) {
  if (description !== null && typeof description === "object") {
    if (Array.isArray(description)) {
      const fragment = doc.createDocumentFragment();
      appendChildren(doc, fragment, flatChildren(description), path);
      return fragment;
    }
    const type = description.type;
    if (typeof type === "string") return renderTag(doc, type, description.props || NO_PROPS, path);
    if (typeof type === "function") return renderComponent(doc, type, description.props, path);
    if (type === Fragment) return renderDescription(doc, description.props ? description.props.children : undefined, path + ".f");
    return doc.createTextNode("");
  }
  const kind = typeof description;
  if (kind === "string" || kind === "number" || kind === "bigint") return doc.createTextNode(String(description));
  return doc.createTextNode("");
}

// Position path: element-child indices from the root down to the element.
function positionPath(root, element) {
  const path = [];
  for (let node = element; node !== root; node = node.parentElement) {
    let index = 0;
    for (let sibling = node.previousElementSibling; sibling; sibling = sibling.previousElementSibling) index++;
    path.push(index);
  }
  return path.reverse();
}

function elementAt(root, path) {
  let node = root;
  for (let i = 0; i < path.length && node; i++) node = node.children[path[i]];
  return node || null;
}

function captureInterfaceState(root) {
  const scrolled = [];
  const all = root.getElementsByTagName("*");
  for (let i = 0; i < all.length; i++) {
    const element = all[i];
    const top = element.scrollTop;
    const left = element.scrollLeft;
    if (top !== 0 || left !== 0) scrolled.push({ path: positionPath(root, element), top, left });
  }
  let focus = null;
  const active = root.ownerDocument.activeElement;
  if (active && active !== root && FOCUSABLE_TAGS.has(active.tagName) && root.contains(active)) {
    let selectionStart = null;
    let selectionEnd = null;
    try {
      selectionStart = active.selectionStart;
      selectionEnd = active.selectionEnd;
    } catch {
      // Some input types have no text selection.
    }
    focus = {
      path: positionPath(root, active),
      tagName: active.tagName,
      type: active.type,
      id: active.id,
      name: active.name || "",
      selectionStart,
      selectionEnd,
    };
  }
  return { scrolled, focus };
}

function restoreInterfaceState(root, { scrolled, focus }) {
  for (const { path, top, left } of scrolled) {
    const element = elementAt(root, path);
    if (!element) continue;
    element.scrollTop = top;
    element.scrollLeft = left;
  }
  if (!focus) return;
  const element = elementAt(root, focus.path);
  if (!element || element.tagName !== focus.tagName || element.type !== focus.type) return;
  if (focus.id && element.id !== focus.id) return;
  if (focus.name && element.name !== focus.name) return;
  try {
    element.focus({ preventScroll: true });
  } catch {
    element.focus();
  }
  if (typeof focus.selectionStart === "number") {
    try {
      element.setSelectionRange(focus.selectionStart, focus.selectionEnd);
    } catch {
      // The element may no longer take a text selection.
    }
  }
}

function renderRoot() {
  if (!rootElement) return;
  const root = rootElement;
  const interfaceState = captureInterfaceState(root);
  pendingEffects = [];
  // Built off-document, then swapped in with one replace.
  const tree = renderDescription(root.ownerDocument, rootDescription, "root");
  root.replaceChildren(tree);
  restoreInterfaceState(root, interfaceState);
  queueMicrotask(flushEffects);
}

export function __mount(element, description) {
  rootElement = element || null;
  rootDescription = description;
  renderRoot();
}

export default { createElement, Fragment, StrictMode, useState, useEffect };
