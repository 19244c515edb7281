// The page's local storage for the player's profile. Any access may throw (storage turned
// off, private modes, a full quota); each call answers with a status instead.
mergeInto(LibraryManager.library, {
  tp_storage_read: function (key, textOut) {
    var value;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      return -1;
    }
    if (value === null) return 0;
    var bytes = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(value, ptr, bytes);
    HEAP32[textOut >> 2] = ptr;
    return 1;
  },
  tp_storage_write: function (key, text, length) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // Moves the item to the first free key of TO, TO-2, TO-3 ...; the key it went to in *keyOut
  // (freed by the caller), none when there was no item.
  tp_storage_move: function (from, to, keyOut) {
    try {
      var store = window.localStorage;
      var value = store.getItem(UTF8ToString(from));
      HEAP32[keyOut >> 2] = 0;
      if (value === null) return 1;
      var base = UTF8ToString(to);
      var key = base;
      for (var n = 2; store.getItem(key) !== null; ++n) key = base + '-' + n;
      store.setItem(key, value);
      store.removeItem(UTF8ToString(from));
      var bytes = lengthBytesUTF8(key) + 1;
      var ptr = _malloc(bytes);
      stringToUTF8(key, ptr, bytes);
      HEAP32[keyOut >> 2] = ptr;
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
