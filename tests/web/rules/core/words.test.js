import { test } from "node:test";
import assert from "node:assert/strict";

import { coinsText, withArticle } from "../../../../web/src/rules/core/words.js";

test("articles and coin counts read as English", () => {
  const cases = [
    [withArticle("INT"), "an INT"], [withArticle("STR"), "a STR"], [withArticle("Otter"), "an Otter"], [withArticle("Bear"), "a Bear"],
    [coinsText(1), "1 coin"], [coinsText(0), "0 coins"], [coinsText(12), "12 coins"],
  ];
  for (const [actual, expected] of cases) assert.equal(actual, expected);
});
