// Props onto document elements, for the component runtime: all of them on a new element, only
// the changed ones on a kept element. Listeners go through one wrapper per element and prop, so
// a handler that is a new closure on every render costs no document call.

const BOOLEAN_PROPS = new Set(["checked", "selected", "disabled", "multiple", "readOnly", "required"]);
const NUMERIC_ATTRIBUTES = new Map([["tabIndex", "tabindex"], ["colSpan", "colspan"], ["rowSpan", "rowspan"]]);
const hasOwn = (object, name) => Object.prototype.hasOwnProperty.call(object, name);

// How a prop reaches the element.
const SKIP = 0;
const CLASS = 1;
const LISTENER = 2;
const STYLE = 3;
const FOR = 4;
const VALUE = 5;
const BOOL = 6;
const AUTOFOCUS = 7;
const DOWNLOAD = 8;
const NUMERIC = 9;
const ATTRIBUTE = 10;

function propKind(name, value) {
  if (name === "children" || name === "key" || name === "ref") return SKIP;
  if (name === "className") return CLASS;
  if (typeof value === "function" && name.length > 2 && name.startsWith("on")) return LISTENER;
  if (name === "style" && value !== null && typeof value === "object") return STYLE;
  if (name === "htmlFor") return FOR;
  if (name === "value" || name === "defaultValue") return VALUE;
  if (BOOLEAN_PROPS.has(name)) return BOOL;
  if (name === "autoFocus") return AUTOFOCUS;
  if (name === "download") return DOWNLOAD;
  if (NUMERIC_ATTRIBUTES.has(name)) return NUMERIC;
  return ATTRIBUTE;
}

const isBlank = (value) => value === undefined || value === null || value === false;
const styleText = (entry) => (entry === undefined || entry === null ? "" : String(entry));
const valueOf = (value) => (value === undefined || value === null ? "" : value);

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

function addListener(fiber, element, name, handler) {
  if (fiber.handlers === null) fiber.handlers = new Map();
  const wrapper = function (event) {
    return fiber.handlers.get(name).handler.call(this, event);
  };
  fiber.handlers.set(name, { handler, wrapper });
  element.addEventListener(eventNameOf(name), wrapper);
}

function setStyleEntry(style, property, text) {
  try {
    style[property] = text;
  } catch {
    // An unknown or read-only style property is left alone.
  }
}

function setAttribute(element, name, value) {
  try {
    element.setAttribute(name, value === true ? "" : String(value));
  } catch {
    // Names that are not valid attribute names are skipped.
  }
}

// Sets one prop on the element; `previous` is the same prop's last value when it was of the
// same kind (undefined on a new element), so styles and listeners can be updated in place.
function setProp(fiber, element, name, value, kind, previous) {
  switch (kind) {
    case CLASS:
      element.setAttribute("class", isBlank(value) ? "" : String(value));
      return;
    case LISTENER:
      if (previous === undefined) addListener(fiber, element, name, value);
      else fiber.handlers.get(name).handler = value;
      return;
    case STYLE: {
      const style = element.style;
      for (const property of Object.keys(value)) {
        const text = styleText(value[property]);
        if (previous === undefined || !hasOwn(previous, property) || styleText(previous[property]) !== text) {
          setStyleEntry(style, property, text);
        }
      }
      if (previous !== undefined) {
        for (const property of Object.keys(previous)) {
          if (!hasOwn(value, property)) setStyleEntry(style, property, "");
        }
      }
      return;
    }
    case FOR:
      if (isBlank(value)) element.removeAttribute("for");
      else element.setAttribute("for", String(value));
      return;
    case VALUE:
      element.value = valueOf(value);
      return;
    case BOOL:
      if (element[name] !== Boolean(value)) element[name] = Boolean(value);
      return;
    case AUTOFOCUS:
      // Focus when the element appears with it, or when it turns on.
      if (value && !previous) setTimeout(() => element.focus(), 0);
      return;
    case DOWNLOAD:
      if (isBlank(value)) element.removeAttribute("download");
      else element.setAttribute("download", value === true ? "" : String(value));
      return;
    case NUMERIC:
      if (value === undefined || value === null) element.removeAttribute(NUMERIC_ATTRIBUTES.get(name));
      else element[name] = Number(value);
      return;
    case ATTRIBUTE:
      if (isBlank(value)) {
        if (previous !== undefined) element.removeAttribute(name);
      } else {
        setAttribute(element, name, value);
      }
  }
}

// Takes back what a prop that disappeared (or changed kind) had set.
function removeProp(fiber, element, name, previous, kind) {
  switch (kind) {
    case CLASS:
    case FOR:
    case DOWNLOAD:
      element.removeAttribute(kind === CLASS ? "class" : kind === FOR ? "for" : "download");
      return;
    case LISTENER: {
      const entry = fiber.handlers.get(name);
      element.removeEventListener(eventNameOf(name), entry.wrapper);
      fiber.handlers.delete(name);
      return;
    }
    case STYLE:
      for (const property of Object.keys(previous)) setStyleEntry(element.style, property, "");
      return;
    case BOOL:
      element[name] = false;
      return;
    case NUMERIC:
      element.removeAttribute(NUMERIC_ATTRIBUTES.get(name));
      return;
    case ATTRIBUTE:
      try {
        element.removeAttribute(name);
      } catch {
        // Never set, since the name is not a valid attribute name.
      }
  }
}

/** All props of a new element, in their own order. */
export function applyNewProps(fiber, element, props) {
  const names = Object.keys(props);
  fiber.propCount = names.length;
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    const value = props[name];
    const kind = propKind(name, value);
    if (kind === SKIP) continue;
    if (kind === ATTRIBUTE && isBlank(value)) continue;
    if (kind === NUMERIC && (value === undefined || value === null)) continue;
    if (kind === FOR || kind === DOWNLOAD) {
      if (!isBlank(value)) setProp(fiber, element, name, value, kind, undefined);
      continue;
    }
    setProp(fiber, element, name, value, kind, undefined);
  }
}

/**
 * The changed props of a kept element; `value` and `defaultValue` wait for updateValue().
 * `fiber.propCount` is the number of props the element had, so a render that dropped none
 * skips the walk over the old names.
 */
export function updateProps(fiber, element, oldProps, props) {
  const names = Object.keys(props);
  let matched = 0;
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    const value = props[name];
    let previous = oldProps[name];
    const had = previous !== undefined || hasOwn(oldProps, name);
    if (!had) previous = undefined;
    else matched++;
    // Checked and selected follow the player's clicks, so they are compared with the live node.
    if (had && previous === value && !BOOLEAN_PROPS.has(name)) continue;
    const kind = propKind(name, value);
    if (kind === SKIP || kind === VALUE) continue;
    const previousKind = had ? propKind(name, previous) : SKIP;
    if (had && previousKind !== kind) removeProp(fiber, element, name, previous, previousKind);
    setProp(fiber, element, name, value, kind, had && previousKind === kind ? previous : undefined);
  }
  if (matched !== fiber.propCount) {
    const oldNames = Object.keys(oldProps);
    for (let i = 0; i < oldNames.length; i++) {
      const name = oldNames[i];
      if (hasOwn(props, name)) continue;
      const previous = oldProps[name];
      const kind = propKind(name, previous);
      if (kind !== VALUE) removeProp(fiber, element, name, previous, kind);
    }
  }
  fiber.propCount = names.length;
}

/** After a new element's children exist: a select only takes its value once its options do. */
export function applyValue(element, props) {
  if (hasOwn(props, "value")) element.value = valueOf(props.value);
  else if (hasOwn(props, "defaultValue")) element.value = valueOf(props.defaultValue);
}

/**
 * A kept element's value after its children: written only when it differs from the live one, so
 * the caret and an IME composition are left alone. A default value presets the field when it
 * appears or when the default itself changes, never over what the player typed.
 */
export function updateValue(element, oldProps, props) {
  if (hasOwn(props, "value")) {
    const value = valueOf(props.value);
    if (element.value !== String(value)) element.value = value;
  } else if (hasOwn(props, "defaultValue")) {
    if (!hasOwn(oldProps, "defaultValue") || !Object.is(oldProps.defaultValue, props.defaultValue)) {
      element.value = valueOf(props.defaultValue);
    }
  }
}
