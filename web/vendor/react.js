// The component runtime behind every screen: element descriptions, two hooks and one root.
//
// What is re-run: every state change calls every component again, from the root down, in
// document order. Identity across renders comes from instance paths ("root.0.c.3"), so hook
// state lives in flat stores keyed by path, never pruned, and a component that comes back at
// a path finds its state again.
//
// What is reused: the new description tree is reconciled with the one rendered before. A node
// of the same tag at the same path is kept and only the props that changed touch it; keyed
// children move with their key; a different tag, component function or key gets a new subtree.
// Keeping nodes is what makes a keystroke cheap (no rebuild, no fresh style and layout of the
// whole page) and leaves focus, caret, IME composition and scroll positions to the browser.
// The old capture-and-restore survives only for a focused or scrolled node that was replaced
// or moved.

import { applyNewProps, applyValue, updateProps, updateValue } from "./react-dom-props.js";

export const Fragment = Symbol("Fragment");

const FOCUSABLE_TAGS = new Set(["INPUT", "TEXTAREA", "SELECT"]);
const UNSAFE_SEGMENT_CHARS = /[^A-Za-z0-9_.-]/g;
const NO_PROPS = Object.freeze({});

// Kinds of rendered nodes (fibers). Host kinds own one document node; the others spread their
// children's nodes into the parent element.
const TEXT = 1;
const EMPTY = 2;
const ELEMENT = 3;
const COMPONENT = 4;
const FRAGMENT = 5;
const ARRAY = 6;
const RAW = 7;

// Set while reconciling when the list of document nodes under the element being updated may have
// changed (a node created, dropped or moved); a kept element whose children all kept their nodes
// skips the walk over its child nodes.
let hostNodesChanged = false;

// Set when a render moved a node that was already in the document: a moved element (and every
// scroller inside it) loses its scroll offsets in the browser.
let nodesMoved = false;

let rootElement = null;
let rootDescription = null;
let rootFiber = null;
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

// Position segments as text, made once.
const positionSegments = [];
function positionSegment(index) {
  let segment = positionSegments[index];
  if (segment === undefined) {
    segment = String(index);
    if (index < 4096) positionSegments[index] = segment;
  }
  return segment;
}

function childSegment(child, index) {
  const key = child !== null && typeof child === "object" && child.props ? child.props.key : undefined;
  if (key === undefined || key === null) return positionSegment(index);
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

// ---- Reconciliation -------------------------------------------------------------------------
// reconcile(doc, old, description, path) returns the fiber for `description`: `old` updated in
// place when it can be reused, else a new fiber with new nodes. Reuse needs the same kind, and
// the same tag or component function; the caller has already matched paths (segments).

function canReuse(old, description) {
  if (old === null) return false;
  if (description !== null && typeof description === "object") {
    if (Array.isArray(description)) return old.kind === ARRAY;
    const type = description.type;
    if (typeof type === "string") return old.kind === ELEMENT && old.tag === type;
    if (typeof type === "function") return old.kind === COMPONENT && old.type === type;
    if (type === Fragment) return old.kind === FRAGMENT;
    return old.kind === EMPTY;
  }
  const kind = typeof description;
  if (kind === "string" || kind === "number" || kind === "bigint") return old.kind === TEXT;
  return old.kind === EMPTY;
}

// `old` is null or a fiber that canReuse() accepted for this description.
function reconcile(doc, old, description, path) {
  const reuse = old !== null;
  if (description !== null && typeof description === "object") {
    if (Array.isArray(description)) {
      const fiber = reuse ? old : { kind: ARRAY, children: [] };
      fiber.children = reconcileList(doc, fiber.children, flatChildren(description), path);
      return fiber;
    }
    const type = description.type;
    if (typeof type === "string") {
      const props = description.props || NO_PROPS;
      return reuse ? updateElement(doc, old, props, path) : createElementFiber(doc, type, props, path);
    }
    if (typeof type === "function") return reconcileComponent(doc, reuse ? old : null, type, description.props, path);
    if (type === Fragment) {
      const fiber = reuse ? old : { kind: FRAGMENT, child: null };
      fiber.child = reconcileChild(doc, fiber.child, description.props ? description.props.children : undefined, path + ".f");
      return fiber;
    }
    return reuse ? old : emptyFiber(doc);
  }
  const kind = typeof description;
  if (kind === "string" || kind === "number" || kind === "bigint") {
    const text = String(description);
    if (!reuse) {
      hostNodesChanged = true;
      return { kind: TEXT, node: doc.createTextNode(text), text };
    }
    if (old.text !== text) {
      old.node.data = text;
      old.text = text;
    }
    return old;
  }
  return reuse ? old : emptyFiber(doc);
}

function emptyFiber(doc) {
  hostNodesChanged = true;
  return { kind: EMPTY, node: doc.createTextNode("") };
}

function reconcileChild(doc, old, description, path) {
  return reconcile(doc, canReuse(old, description) ? old : null, description, path);
}

function reconcileComponent(doc, old, component, props, path) {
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
  const fiber = old || { kind: COMPONENT, type: component, child: null };
  if (isDomNode(output)) {
    // A node handed over by the component is used as it is.
    if (!fiber.child || fiber.child.kind !== RAW || fiber.child.node !== output) {
      hostNodesChanged = true;
      fiber.child = { kind: RAW, node: output };
    }
  } else {
    fiber.child = reconcileChild(doc, fiber.child, output, path + ".c");
  }
  return fiber;
}

// Children are matched by segment: the key when there is one, else the position. The nth
// child with a segment takes the nth old child with that segment, so duplicate keys still
// pair up in order.
function reconcileList(doc, oldChildren, children, path) {
  const next = new Array(children.length);
  let bySegment = null;
  for (let i = 0; i < children.length; i++) {
    const child = children[i];
    const segment = childSegment(child, i);
    let old = null;
    if (bySegment === null) {
      const candidate = i < oldChildren.length ? oldChildren[i] : null;
      if (candidate !== null && candidate.segment === segment) old = candidate;
      else if (oldChildren.length > 0) bySegment = indexBySegment(oldChildren, i);
    }
    if (bySegment !== null) old = takeBySegment(bySegment, segment);
    const fiber = reconcile(doc, canReuse(old, child) ? old : null, child, path + "." + segment);
    fiber.segment = segment;
    next[i] = fiber;
    if (fiber !== oldChildren[i]) hostNodesChanged = true;
  }
  if (next.length !== oldChildren.length) hostNodesChanged = true;
  return next;
}

// Old children from `start` on, by segment (earlier ones were already paired by position).
function indexBySegment(oldChildren, start) {
  const index = new Map();
  for (let i = start; i < oldChildren.length; i++) {
    const fiber = oldChildren[i];
    const list = index.get(fiber.segment);
    if (list) list.push(fiber);
    else index.set(fiber.segment, [fiber]);
  }
  return index;
}

function takeBySegment(index, segment) {
  const list = index.get(segment);
  if (!list || list.length === 0) return null;
  return list.shift();
}

function createElementFiber(doc, tag, props, path) {
  const element = doc.createElement(tag);
  hostNodesChanged = true;
  const fiber = { kind: ELEMENT, tag, node: element, props, propCount: 0, text: null, children: null, handlers: null };
  applyNewProps(fiber, element, props);
  const children = props.children;
  if ((typeof children === "string" && children !== "") || typeof children === "number") {
    // One text child, without a separate node creation and append.
    element.textContent = children;
    fiber.text = String(children);
  } else {
    fiber.children = reconcileList(doc, [], childList(children), path);
    for (let i = 0; i < fiber.children.length; i++) appendHostNodes(element, fiber.children[i]);
  }
  // A select only takes its value once its options exist.
  applyValue(element, props);
  return fiber;
}

function updateElement(doc, fiber, props, path) {
  const element = fiber.node;
  updateProps(fiber, element, fiber.props, props);
  const children = props.children;
  if ((typeof children === "string" && children !== "") || typeof children === "number") {
    const text = String(children);
    if (fiber.text !== text) {
      const only = element.firstChild;
      if (fiber.text !== null && only !== null && only.nodeType === 3 && only.nextSibling === null) only.data = text;
      else element.textContent = text;
      fiber.text = text;
    }
    fiber.children = null;
  } else {
    if (fiber.text !== null) {
      element.textContent = "";
      fiber.text = null;
    }
    const outerChanged = hostNodesChanged;
    hostNodesChanged = false;
    fiber.children = reconcileList(doc, fiber.children || [], childList(children), path);
    if (hostNodesChanged) syncChildNodes(element, collectHostNodes(fiber.children, []));
    hostNodesChanged = outerChanged;
  }
  updateValue(element, fiber.props, props);
  fiber.props = props;
  return fiber;
}

function childList(children) {
  if (Array.isArray(children)) return flatChildren(children);
  return isHole(children) ? [] : [children];
}

function appendHostNodes(parent, fiber) {
  switch (fiber.kind) {
    case COMPONENT:
    case FRAGMENT:
      appendHostNodes(parent, fiber.child);
      return;
    case ARRAY:
      for (let i = 0; i < fiber.children.length; i++) appendHostNodes(parent, fiber.children[i]);
      return;
    default:
      parent.appendChild(fiber.node);
  }
}

function collectHostNodes(fibers, out) {
  for (let i = 0; i < fibers.length; i++) collectFiberNodes(fibers[i], out);
  return out;
}

function collectFiberNodes(fiber, out) {
  switch (fiber.kind) {
    case COMPONENT:
    case FRAGMENT:
      collectFiberNodes(fiber.child, out);
      return;
    case ARRAY:
      collectHostNodes(fiber.children, out);
      return;
    default:
      out.push(fiber.node);
  }
}

// Makes `parent`'s child nodes exactly `nodes`, in order. When nothing changed this only walks
// the siblings. Stale nodes go first, so a kept node is moved only when the order changed.
function syncChildNodes(parent, nodes) {
  let current = parent.firstChild;
  let i = 0;
  while (i < nodes.length && current === nodes[i]) {
    current = current.nextSibling;
    i++;
  }
  if (i === nodes.length && current === null) return;
  const wanted = new Set(nodes);
  while (current !== null) {
    const following = current.nextSibling;
    if (!wanted.has(current)) parent.removeChild(current);
    current = following;
  }
  current = i > 0 ? nodes[i - 1].nextSibling : parent.firstChild;
  for (; i < nodes.length; i++) {
    const node = nodes[i];
    if (node === current) current = current.nextSibling;
    else {
      if (node.parentNode === parent) nodesMoved = true;
      parent.insertBefore(node, current);
    }
  }
}

// ---- Focus and scroll of replaced and moved nodes -------------------------------------------

// Elements the player (or code) scrolled, noted as the scroll events arrive. Only these can need
// their offsets carried over to a replacement node.
const scrolledElements = new Set();
let scrollWatchedDocument = null;

function watchScrolling(doc) {
  if (scrollWatchedDocument === doc || !doc || typeof doc.addEventListener !== "function") return;
  scrollWatchedDocument = doc;
  doc.addEventListener("scroll", (event) => {
    const target = event.target;
    if (target && target.nodeType === 1) scrolledElements.add(target);
  }, { capture: true, passive: true });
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
  for (const element of scrolledElements) {
    const top = element.scrollTop;
    const left = element.scrollLeft;
    if (!root.contains(element) || (top === 0 && left === 0)) {
      scrolledElements.delete(element);
      continue;
    }
    scrolled.push({ element, path: positionPath(root, element), top, left });
  }
  // Only the element and where it stood: its selection is read after the render, and only when
  // the node was moved or replaced (reading it now would force a layout on every keystroke).
  let focus = null;
  const active = root.ownerDocument.activeElement;
  if (active && active !== root && root.contains(active)) {
    focus = {
      element: active,
      path: positionPath(root, active),
      tagName: active.tagName,
      type: active.type,
      id: active.id,
      name: active.name || "",
    };
  }
  return { scrolled, focus };
}

function selectionOf(element) {
  try {
    return { start: element.selectionStart, end: element.selectionEnd };
  } catch {
    // Some input types have no text selection.
    return { start: null, end: null };
  }
}

function focusWithSelection(element, selection) {
  try {
    element.focus({ preventScroll: true });
  } catch {
    element.focus();
  }
  if (typeof selection.start === "number") {
    try {
      element.setSelectionRange(selection.start, selection.end);
    } catch {
      // The element may no longer take a text selection.
    }
  }
}

// Kept nodes keep their own state; only a moved or replaced node needs help.
function restoreInterfaceState(root, { scrolled, focus }, moved) {
  for (const { element, path, top, left } of scrolled) {
    if (root.contains(element)) {
      // Kept, but maybe moved or inside a moved node: the offsets go back on the element itself.
      if (moved) {
        if (element.scrollTop !== top) element.scrollTop = top;
        if (element.scrollLeft !== left) element.scrollLeft = left;
      }
      continue;
    }
    scrolledElements.delete(element);
    const replacement = elementAt(root, path);
    if (!replacement) continue;
    replacement.scrollTop = top;
    replacement.scrollLeft = left;
    scrolledElements.add(replacement);
  }
  if (!focus || root.ownerDocument.activeElement === focus.element) return;
  // A moved node keeps its own selection; a replaced one still holds the last one it had.
  const selection = selectionOf(focus.element);
  if (root.contains(focus.element)) {
    // Kept but moved (a keyed reorder): moving a node takes the focus away from it.
    focusWithSelection(focus.element, selection);
    return;
  }
  if (!FOCUSABLE_TAGS.has(focus.tagName)) return;
  const element = elementAt(root, focus.path);
  if (!element || element.tagName !== focus.tagName || element.type !== focus.type) return;
  if (focus.id && element.id !== focus.id) return;
  if (focus.name && element.name !== focus.name) return;
  focusWithSelection(element, selection);
}

function renderRoot() {
  if (!rootElement) return;
  const root = rootElement;
  const interfaceState = captureInterfaceState(root);
  pendingEffects = [];
  hostNodesChanged = false;
  nodesMoved = false;
  rootFiber = reconcileChild(root.ownerDocument, rootFiber, rootDescription, "root");
  const nodes = [];
  collectFiberNodes(rootFiber, nodes);
  syncChildNodes(root, nodes);
  restoreInterfaceState(root, interfaceState, nodesMoved);
  queueMicrotask(flushEffects);
}

export function __mount(element, description) {
  if (element !== rootElement) rootFiber = null;
  rootElement = element || null;
  rootDescription = description;
  if (rootElement) watchScrolling(rootElement.ownerDocument);
  renderRoot();
}

export default { createElement, Fragment, StrictMode, useState, useEffect };
