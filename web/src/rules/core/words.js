// Small English helpers for texts built around a number or a name.

/** "a STR test", "an INT test", "an Otter": the article a word takes by its first letter. */
export function withArticle(word) {
  const text = String(word ?? "");
  return `${/^[aeiou]/i.test(text) ? "an" : "a"} ${text}`;
}

/** "1 coin", "0 coins", "12 coins". */
export function coinsText(count) {
  return `${count} ${count === 1 ? "coin" : "coins"}`;
}
