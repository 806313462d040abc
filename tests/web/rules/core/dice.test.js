import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  randomBase36,
  randomFraction,
  randomInt,
  rollDie,
  setRandomSource,
  withRandomSource,
} from "../../../../web/src/rules/core/dice.js";

describe("dice", () => {
  test("the lowest and highest fractions give the first and last face", () => {
    assert.equal(withRandomSource(() => 0, () => rollDie()), 1);
    assert.equal(withRandomSource(() => 0.999999, () => rollDie()), 6);
    assert.equal(withRandomSource(() => 0.999999, () => rollDie(20)), 20);
    assert.equal(withRandomSource(() => 0.5, () => randomInt(-2, 2)), 0);
  });

  test("every face of a d6 is reachable, nothing outside", () => {
    const faces = new Set();
    for (let i = 0; i < 600; i += 1) faces.add(withRandomSource(() => i / 600, () => rollDie(6)));
    assert.deepEqual([...faces].sort(), [1, 2, 3, 4, 5, 6]);
  });

  test("withRandomSource restores the previous source, even after a throw", () => {
    setRandomSource(() => 0.75);
    assert.throws(() => withRandomSource(() => 0, () => { throw new Error("boom"); }), /boom/);
    assert.equal(randomFraction(), 0.75);
    setRandomSource();
    const value = randomFraction();
    assert.ok(value >= 0 && value < 1);
  });

  test("bad sources and arguments are refused with a reason", () => {
    assert.throws(() => setRandomSource(42), /must be a function/);
    assert.throws(() => withRandomSource(() => 1, () => randomFraction()), /gave 1/);
    assert.throws(() => withRandomSource(() => Number.NaN, () => rollDie()), /gave NaN/);
    assert.throws(() => rollDie(0), /at least 1/);
    assert.throws(() => rollDie(2.5), /whole number/);
    assert.throws(() => randomInt(3, 1), /min <= max/);
  });

  test("randomBase36 gives exactly the asked number of base-36 characters", () => {
    for (const fraction of [0, 0.5, 0.123456789]) {
      const text = withRandomSource(() => fraction, () => randomBase36(5));
      assert.match(text, /^[0-9a-z]{5}$/);
    }
  });
});
