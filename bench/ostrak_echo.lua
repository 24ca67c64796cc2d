-- wrk request of the engine benchmark: one SOAP 1.1 echo call, the same for both servers.
wrk.method = "POST"
wrk.headers["Content-Type"] = "text/xml; charset=utf-8"
wrk.headers["SOAPAction"] = "\"urn:orvane:echo#echo\""
wrk.body = '<?xml version="1.0" encoding="UTF-8"?>' ..
  '<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>' ..
  '<e:echo xmlns:e="urn:orvane:echo"><e:text>hello, benchmark</e:text></e:echo>' ..
  '</s:Body></s:Envelope>'
