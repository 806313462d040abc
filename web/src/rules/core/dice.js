// Every random number of the program comes from here, so tests and replays
// can swap the source for a scripted one.

const defaultSource = () => Math.random();
let source = defaultSource;

function checkSource(fn) {
  if (typeof fn !== "function") {
    throw new TypeError("A random source must be a function returning a number from 0 up to, not including, 1.");
  }
}

/** A fraction in [0, 1) from the current source. */
export function randomFraction() {
  const value = Number(source());
  if (!Number.isFinite(value) || value < 0 || value >= 1) {
    throw new RangeError(`The random source gave ${value}; it must give a number from 0 up to, not including, 1.`);
  }
  return value;
}

/** A uniform whole number from min to max, both included. */
export function randomInt(min, max) {
  if (!Number.isInteger(min) || !Number.isInteger(max) || max < min) {
    throw new RangeError(`randomInt needs two whole numbers with min <= max (got ${min} and ${max}).`);
  }
  return min + Math.floor(randomFraction() * (max - min + 1));
}

/** One die with the given number of sides (a d6 by default). */
export function rollDie(sides = 6) {
  if (!Number.isInteger(sides) || sides < 1) {
    throw new RangeError(`A die needs a whole number of sides of at least 1 (got ${sides}).`);
  }
  return randomInt(1, sides);
}

/** Base-36 characters for ids, read off random fractions (one fraction covers about ten). */
export function randomBase36(length) {
  if (!Number.isInteger(length) || length < 1) {
    throw new RangeError(`randomBase36 needs a whole length of at least 1 (got ${length}).`);
  }
  let text = "";
  while (text.length < length) {
    // A source that returns 0 would loop forever on an empty tail; pad with "0" instead.
    text += randomFraction().toString(36).slice(2) || "0";
  }
  return text.slice(0, length);
}

/** Replace the source; pass nothing to return to the platform's generator. */
export function setRandomSource(fn = defaultSource) {
  checkSource(fn);
  source = fn;
}

/** Run body with fn as the source, restoring the previous source afterwards. */
export function withRandomSource(fn, body) {
  checkSource(fn);
  const previous = source;
  source = fn;
  try {
    return body();
  } finally {
    source = previous;
  }
}
